// What the render thread tells the SDK when settings change between frames.
#include "faceunity_testutil.h"

#include <gtest/gtest.h>

#include <QFile>

using FaceUnityTest::Display;
using FaceUnityTest::RgbaFrame;
using FaceUnityTest::Workspace;

namespace {

// Parameter calls as "name=value", in journal order.
QStringList paramCalls(const QList<KtBeautySdk::JournalEntry>& journal) {
    QStringList out;
    for (const auto& e : journal)
        if (e.call == "fuItemSetParamd" || e.call == "fuItemSetParams") out << e.args[1] + "=" + e.args[2];
    return out;
}

QStringList renderedItemLists() {
    QStringList out;
    for (const auto& e : FaceUnityTest::calls("fuRenderItemsEx2")) out << e.args[7];
    return out;
}

void sendFrame() {
    RgbaFrame f(32, 32);
    FaceUnity::RenderRGBAData(f.pixels.data(), f.width, f.height);
}

TEST(FaceUnityJournalXvfb, SetBeautyParamCallsBetweenFramesApplyInCallOrder) {
    FACEUNITY_CHILD(Display::X11);
    Workspace w;
    w.writeFixedBundles();
    ASSERT_TRUE(FaceUnityTest::createReady());
    sendFrame();
    KtBeautySdk::clearJournal();

    FaceUnity::SetBeautyParam("color_level", 0.1);
    FaceUnity::SetBeautyParam("blur_level", 3.0);
    FaceUnity::SetBeautyParam("filter_name", QString("warm"));
    FaceUnity::SetBeautyParam("", 1.0);
    FaceUnity::SetBeautyParam("color_level", 0.9);
    FaceUnity::SetBeautyParam("new_knob", 0.7);
    FaceUnity::SetBeautyParam("new_text", QString("on"));
    EXPECT_TRUE(KtBeautySdk::journal().isEmpty()) << "changes wait for the next frame";

    sendFrame();
    const auto journal = KtBeautySdk::journal();
    ASSERT_FALSE(journal.isEmpty());
    EXPECT_EQ(journal.last().call, "fuRenderItemsEx2") << "all applied before the render";
    EXPECT_EQ(paramCalls(journal), QStringList({"color_level=0.1", "blur_level=3", "filter_name=warm",
                                                "color_level=0.9", "new_knob=0.7", "new_text=on"}));
    EXPECT_EQ(FaceUnityTest::calls("fuItemSetParams").size(), 2);

    const FaceUnity::FaceUnityParams* p = FaceUnity::getFaceUnityParams();
    EXPECT_EQ(p->beautyParams.value("color_level").curValue, 0.9);
    EXPECT_EQ(p->beautyParams.value("color_level").maxValue, 1.0);
    EXPECT_EQ(p->beautyParams.value("new_knob").maxValue, 0.7);
    EXPECT_TRUE(p->beautyParams.value("filter_name").bStrParam);
    EXPECT_EQ(p->beautyParams.value("new_text").curValue, 0.0);
    EXPECT_EQ(p->beautyParams.value("new_text").maxValue, 1.0);
    EXPECT_FALSE(p->beautyParams.contains(""));

    // Settled: the next frame applies nothing again.
    KtBeautySdk::clearJournal();
    sendFrame();
    EXPECT_TRUE(paramCalls(KtBeautySdk::journal()).isEmpty());
    FaceUnity::Release();
}

TEST(FaceUnityJournalXvfb, StickerChangesReachTheItemList) {
    FACEUNITY_CHILD(Display::X11);
    Workspace w;
    w.writeFixedBundles();
    w.addSticker("cat", FaceUnityTest::solidPicture(4, 4, Qt::red));
    w.addSticker("owl", FaceUnityTest::solidPicture(4, 4, Qt::blue));
    FaceUnity::FaceUnityParams* p = FaceUnity::getFaceUnityParams();
    QFile::remove(w.path("resources/faceunity/assets/stiker/owl/owl.bundle"));  // gone since the scan
    ASSERT_TRUE(FaceUnityTest::createReady());
    // The stand-in numbers items from 1: the beauty item, then each sticker.
    const QString beauty = "1";

    FaceUnity::SetSticker("cat");
    sendFrame();
    EXPECT_EQ(renderedItemLists().last(), "[" + beauty + ",2]");
    EXPECT_EQ(p->recentlyStickerNameList, QStringList({"cat"}));

    FaceUnityTest::ThreadLog log;
    FaceUnity::SetSticker("nope");
    sendFrame();
    EXPECT_EQ(p->curStickerName, "nope");
    EXPECT_EQ(p->recentlyStickerNameList, QStringList({"cat"}));
    EXPECT_EQ(FaceUnityTest::calls("fuDestroyItem").value(0).args, QStringList({"2"}));
    EXPECT_EQ(renderedItemLists().last(), "[" + beauty + "]");

    FaceUnity::SetSticker("owl");
    sendFrame();
    EXPECT_TRUE(log.contains("load sticker bundle data failed:")) << log.text().toStdString();
    EXPECT_EQ(renderedItemLists().last(), "[" + beauty + "]") << "beauty goes on without the sticker";
    FaceUnity::Release();
}

// The recent list is the record's alone: no display needed.
struct StickerCase {
    const char* name;
    QStringList picks;
    QStringList recent;
    const char* current;
};

TEST(FaceUnitySticker, RecentListKeepsPlacesAndAtMostFive) {
    FACEUNITY_CHILD(Display::None);
    Workspace w;
    for (const char* s : {"s1", "s2", "s3", "s4", "s5", "s6", "s7"})
        w.addSticker(s, FaceUnityTest::solidPicture(2, 2, Qt::red));
    const StickerCase cases[] = {
        {"newest first", {"s1", "s2", "s3"}, {"s3", "s2", "s1"}, "s3"},
        {"six picks keep five", {"s1", "s2", "s3", "s4", "s5", "s6"}, {"s6", "s5", "s4", "s3", "s2"}, "s6"},
        {"known name keeps its place", {"s1", "s2", "s3", "s1"}, {"s3", "s2", "s1"}, "s1"},
        {"unknown name leaves the list", {"s1", "zz", ""}, {"s1"}, ""},
        {"dropped name comes back in front", {"s1", "s2", "s3", "s4", "s5", "s6", "s1"},
         {"s1", "s6", "s5", "s4", "s3"}, "s1"},
    };
    FaceUnity::FaceUnityParams* p = FaceUnity::getFaceUnityParams();
    for (const StickerCase& c : cases) {
        SCOPED_TRACE(c.name);
        p->recentlyStickerNameList.clear();
        for (const QString& pick : c.picks) FaceUnity::SetSticker(pick);
        EXPECT_EQ(p->recentlyStickerNameList, c.recent);
        EXPECT_EQ(p->curStickerName, c.current);
    }
}

}  // namespace
