// The segmentation plug-in as the library drives it, through a spy in the
// program folder.
#include "faceunity_testutil.h"

#include <gtest/gtest.h>

using FaceUnityTest::Display;
using FaceUnityTest::Workspace;

namespace {

// Drives the library's public functions and compares what a recording plug-in saw with an exact,
// ordered list of calls. The spy has to be installed before Create(), which is where the library
// creates its plug-in. Taking the calls empties the record, so a comparison covers what happened
// since the last take; a take whose result is dropped clears calls that don't matter. A chosen
// background is expected as the full path of its PNG in the workspace, and no picture as an empty
// path.
QString set(const QString& path) { return "setBackground(" + path + ")"; }

QString beachPng(const Workspace& w) { return w.path("resources/faceunity/assets/background/beach/beach.png"); }

TEST(FaceUnityPlugin, CreateHandsTheSavedModeAndBackgroundOver) {
    FACEUNITY_CHILD(Display::None);
    Workspace w;
    w.addBackground("beach");
    // The saved state has to be on disk before Create(), which hands it to the plug-in.
    w.writeParamsFile(R"({"curBackgroundName":"beach","backgroundMode":1})");
    FaceUnityTest::installSpyPlugin();
    FaceUnity::Create();
    // The mode goes over before the picture. The list is exact, so a call to init() from the
    // library would fail here.
    EXPECT_EQ(FaceUnityTest::takeSpyCalls(), QStringList({"create", "setMode(1)", set(beachPng(w))}));
    EXPECT_TRUE(FaceUnity::isSelfDevelopedVirtualBackground());
    FaceUnity::Release();
    EXPECT_EQ(FaceUnityTest::takeSpyCalls(), QStringList({"destroy"})) << "init and release are the plug-in's own";
}

TEST(FaceUnityPlugin, SdkBackgroundModeHandsNoPicture) {
    FACEUNITY_CHILD(Display::None);
    Workspace w;
    w.addBackground("beach", true);
    w.writeParamsFile(R"({"curBackgroundName":"beach","backgroundMode":2})");
    FaceUnityTest::installSpyPlugin();
    FaceUnity::Create();
    // Saved mode 2 is not passed on as it stands: the plug-in is still created, but gets mode 0
    // and no setBackground call.
    EXPECT_EQ(FaceUnityTest::takeSpyCalls(), QStringList({"create", "setMode(0)"}));
    EXPECT_FALSE(FaceUnity::isSelfDevelopedVirtualBackground());
    FaceUnity::SetBackground("beach");
    EXPECT_TRUE(FaceUnityTest::takeSpyCalls().isEmpty()) << "the SDK's own background is the render thread's";
    FaceUnity::Release();
}

TEST(FaceUnityPlugin, SetBackgroundInPluginModes) {
    FACEUNITY_CHILD(Display::None);
    Workspace w;
    w.addBackground("beach");
    FaceUnityTest::installSpyPlugin();
    FaceUnity::Create();
    struct Case {
        FaceUnity::BackgroundMode mode;
        const char* name;
        QString expected;
    };
    // A name without a background folder reaches the plug-in as an empty path, just as the empty
    // name does.
    const Case cases[] = {
        {FaceUnity::NORMAL, "", set("")},
        {FaceUnity::LOW_PERFORMANCE, "", set("")},
        {FaceUnity::NORMAL, "beach", set(beachPng(w))},
        {FaceUnity::LOW_PERFORMANCE, "beach", set(beachPng(w))},
        {FaceUnity::NORMAL, "unknown", set("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " name '" << c.name << "'");
        FaceUnity::changeVirtualBackgroundMode(c.mode);
        // The mode change calls the plug-in too; those calls are dropped so that the comparison
        // sees SetBackground alone.
        FaceUnityTest::takeSpyCalls();
        FaceUnity::SetBackground(c.name);
        EXPECT_EQ(FaceUnityTest::takeSpyCalls(), QStringList({c.expected}));
        // The name is kept even when no picture was found: "unknown" stays in the parameters while
        // the plug-in got an empty path.
        EXPECT_EQ(FaceUnity::getFaceUnityParams()->curBackgroundName, c.name);
    }
    FaceUnity::Release();
}

TEST(FaceUnityPlugin, ModeChangesSwitchTheModelAndReapplyTheBackground) {
    FACEUNITY_CHILD(Display::None);
    Workspace w;
    w.addBackground("beach");
    FaceUnityTest::installSpyPlugin();
    FaceUnity::Create();
    FaceUnity::SetBackground("beach");
    FaceUnityTest::takeSpyCalls();
    const QString beach = set(beachPng(w));

    FaceUnity::changeVirtualBackgroundMode(FaceUnity::LOW_PERFORMANCE);
    // The picture is expected twice after setMode; the list fixes the number of calls as well as
    // their order.
    EXPECT_EQ(FaceUnityTest::takeSpyCalls(), QStringList({"setMode(1)", beach, beach}));
    FaceUnity::changeVirtualBackgroundMode(FaceUnity::NORMAL);
    EXPECT_EQ(FaceUnityTest::takeSpyCalls(), QStringList({"setMode(0)", beach, beach}));
    EXPECT_EQ(FaceUnity::getFaceUnityParams()->backgroundMode, 0);
    EXPECT_TRUE(FaceUnity::isSelfDevelopedVirtualBackground());

    // The SDK's own background: the plug-in stops compositing.
    FaceUnity::changeVirtualBackgroundMode(static_cast<FaceUnity::BackgroundMode>(2));
    // No setMode(2) is expected: the plug-in just loses its picture, while the parameters below do
    // record mode 2.
    EXPECT_EQ(FaceUnityTest::takeSpyCalls(), QStringList({set("")}));
    EXPECT_FALSE(FaceUnity::isSelfDevelopedVirtualBackground());
    EXPECT_EQ(FaceUnity::getFaceUnityParams()->backgroundMode, 2);
    FaceUnity::Release();
}

TEST(FaceUnityPlugin, VirtualBackgroundComesFromThePlugin) {
    FACEUNITY_CHILD(Display::None);
    Workspace w;
    FaceUnityTest::RgbaFrame f(16, 8);
    QImage out;
    EXPECT_FALSE(FaceUnity::RenderVirtualBackgroundRGBAData(out, f.pixels.data(), 16, 8)) << "before Create";
    FaceUnityTest::installSpyPlugin();
    FaceUnity::Create();
    FaceUnityTest::takeSpyCalls();
    ASSERT_TRUE(FaceUnity::RenderVirtualBackgroundRGBAData(out, f.pixels.data(), 16, 8));
    EXPECT_EQ(FaceUnityTest::takeSpyCalls(), QStringList({"process(16x8)"}));
    EXPECT_EQ(out.size(), QSize(16, 8));
    // The spy fills its result with this flat colour, so finding it shows that the picture came
    // from the plug-in and not from the input frame.
    EXPECT_EQ(out.pixelColor(3, 3), QColor(0, 128, 255));
    FaceUnity::Release();
    // The spy's process() would replace this image with one of 16x8, so a size still at 2x2 shows
    // that it was not reached.
    QImage untouched(2, 2, QImage::Format_RGBA8888);
    untouched.fill(Qt::white);
    EXPECT_FALSE(FaceUnity::RenderVirtualBackgroundRGBAData(untouched, f.pixels.data(), 16, 8)) << "after Release";
    EXPECT_EQ(untouched.size(), QSize(2, 2));
}

TEST(FaceUnityPlugin, WithoutAPluginEverythingElseWorks) {
    FACEUNITY_CHILD(Display::None);
    Workspace w;
    w.addBackground("beach");
    // No spy was installed, so there is no plug-in to composite; the calls below must still return
    // normally and keep the chosen name.
    FaceUnity::Create();
    FaceUnityTest::RgbaFrame f(16, 8);
    QImage out;
    EXPECT_FALSE(FaceUnity::RenderVirtualBackgroundRGBAData(out, f.pixels.data(), 16, 8));
    EXPECT_TRUE(out.isNull());
    FaceUnity::changeVirtualBackgroundMode(FaceUnity::LOW_PERFORMANCE);
    FaceUnity::SetBackground("beach");
    EXPECT_EQ(FaceUnity::getFaceUnityParams()->curBackgroundName, "beach");
    FaceUnity::Release();
}

}  // namespace
