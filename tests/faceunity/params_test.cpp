// The parameters record: built-in rows, asset folders and the per-user file.
#include "faceunity_testutil.h"
#include "faceunityinternal.h"

#include "logcapture.h"
#include "session/ktvocore.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <thread>

using FaceUnity::BeautyParam;
using FaceUnity::FaceUnityParams;
using FaceUnityTest::Workspace;

namespace {

struct Row {
    const char* name;
    double cur;
    double max;
    const char* text;
};

// Written out here rather than taken from the library, so a changed default shows.
const Row kExpectedRows[] = {
    {"blur_level", 0.0, 6.0, nullptr},
    {"change_frames", 0.0, 1.0, nullptr},
    {"cheek_narrow", 0.0, 1.0, nullptr},
    {"cheek_small", 0.0, 1.0, nullptr},
    {"cheek_thinning", 0.30000001192092896, 1.0, nullptr},
    {"cheek_v", 0.0, 1.0, nullptr},
    {"color_level", 0.5, 1.0, nullptr},
    {"eye_bright", 0.0, 1.0, nullptr},
    {"eye_enlarging", 0.5, 1.0, nullptr},
    {"face_shape", 4.0, 4.0, nullptr},
    {"face_shape_level", 1.0, 1.0, nullptr},
    {"filter_name", 0.0, 1.0, "red"},
    {"heavy_blur", 1.0, 1.0, nullptr},
    {"intensity_chin", 0.0, 1.0, nullptr},
    {"intensity_forehead", 0.0, 1.0, nullptr},
    {"intensity_mouth", 0.0, 1.0, nullptr},
    {"intensity_nose", 0.0, 1.0, nullptr},
    {"is_beauty_on", 1.0, 1.0, nullptr},
    {"nonshin_blur_scale", 0.44999998807907104, 1.0, nullptr},
    {"red_level", 0.5, 1.0, nullptr},
    {"skin_detect", 1.0, 1.0, nullptr},
    {"tooth_whiten", 0.0, 1.0, nullptr},
};

void expectBuiltInRows(const FaceUnityParams& p) {
    ASSERT_EQ(p.beautyParams.size(), int(std::size(kExpectedRows)));
    for (const Row& row : kExpectedRows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(p.beautyParams.contains(row.name));
        const BeautyParam& b = p.beautyParams.value(row.name);
        EXPECT_EQ(b.name, row.name);
        EXPECT_EQ(b.curValue, row.cur);
        EXPECT_EQ(b.maxValue, row.max);
        EXPECT_EQ(b.bStrParam, row.text != nullptr);
        EXPECT_EQ(b.strParam, row.text ? QString(row.text) : QString());
    }
}

bool sameRow(const BeautyParam& a, const BeautyParam& b) {
    return a.bStrParam == b.bStrParam && a.name == b.name && a.curValue == b.curValue &&
           a.maxValue == b.maxValue && a.strParam == b.strParam;
}

bool sameAsset(const FaceUnity::EffectAsset& a, const FaceUnity::EffectAsset& b) {
    return a.name == b.name && a.bundlePath == b.bundlePath && a.pngPath == b.pngPath &&
           a.gifPath == b.gifPath && a.pngName == b.pngName;
}

void expectSameRecord(const FaceUnityParams& a, const FaceUnityParams& b) {
    ASSERT_EQ(a.beautyParams.keys(), b.beautyParams.keys());
    for (const QString& k : a.beautyParams.keys())
        EXPECT_TRUE(sameRow(a.beautyParams.value(k), b.beautyParams.value(k))) << k.toStdString();
    ASSERT_EQ(a.stickers.keys(), b.stickers.keys());
    for (const QString& k : a.stickers.keys()) EXPECT_TRUE(sameAsset(a.stickers[k], b.stickers[k]));
    ASSERT_EQ(a.backgrounds.keys(), b.backgrounds.keys());
    for (const QString& k : a.backgrounds.keys()) EXPECT_TRUE(sameAsset(a.backgrounds[k], b.backgrounds[k]));
    EXPECT_EQ(a.recentlyStickerNameList, b.recentlyStickerNameList);
    EXPECT_EQ(a.curStickerName, b.curStickerName);
    EXPECT_EQ(a.curBackgroundName, b.curBackgroundName);
    EXPECT_EQ(a.backgroundMode, b.backgroundMode);
}

QString paramsFile() { return FaceUnity::Internal::faceUnityParamsFilePath(); }

FaceUnityParams build() {
    FaceUnityParams p;
    FaceUnity::Internal::buildFaceUnityParams(p, paramsFile());
    return p;
}

QString asset(const Workspace& w, const QString& kindFolder, const QString& file) {
    return w.path("resources/faceunity/assets/" + kindFolder + "/" + file);
}

struct BuildCase {
    const char* name;
    std::function<void(const Workspace&)> prepare;
    std::function<void(const Workspace&, const FaceUnityParams&)> check;
};

void PrintTo(const BuildCase& c, std::ostream* os) { *os << c.name; }

const BuildCase kBuildCases[] = {
    {"NoFileNoAssets", [](const Workspace&) {},
     [](const Workspace&, const FaceUnityParams& p) {
         expectBuiltInRows(p);
         EXPECT_TRUE(p.stickers.isEmpty());
         EXPECT_TRUE(p.backgrounds.isEmpty());
         EXPECT_TRUE(p.recentlyStickerNameList.isEmpty());
         EXPECT_TRUE(p.curStickerName.isEmpty());
         EXPECT_TRUE(p.curBackgroundName.isEmpty());
         EXPECT_EQ(p.backgroundMode, 0);
     }},
    {"ReadRowWithoutMaxValueGetsOne",
     [](const Workspace& w) {
         w.writeParamsFile(R"({"beautyParams":[{"name":"blur_level","curValue":3}]})");
     },
     [](const Workspace&, const FaceUnityParams& p) {
         const BeautyParam b = p.beautyParams.value("blur_level");
         EXPECT_EQ(b.curValue, 3.0);
         EXPECT_EQ(b.maxValue, 1.0);
         EXPECT_FALSE(b.bStrParam);
     }},
    {"NamelessRowIgnoredNewNameAdded",
     [](const Workspace& w) {
         w.writeParamsFile(R"({"beautyParams":[{"curValue":0.9},{"name":""},7,
             {"name":"lip_gloss","bStrParam":true,"strParam":"pink","curValue":"x","maxValue":2}]})");
     },
     [](const Workspace&, const FaceUnityParams& p) {
         EXPECT_EQ(p.beautyParams.size(), int(std::size(kExpectedRows)) + 1);
         EXPECT_EQ(p.beautyParams.value("color_level").curValue, 0.5);
         const BeautyParam b = p.beautyParams.value("lip_gloss");
         EXPECT_TRUE(b.bStrParam);
         EXPECT_EQ(b.strParam, "pink");
         EXPECT_EQ(b.curValue, 0.0);  // a text where a number belongs falls back
         EXPECT_EQ(b.maxValue, 2.0);
     }},
    {"StickerNeedsBundleBackgroundDoesNot",
     [](const Workspace& w) {
         w.writeFile("resources/faceunity/assets/stiker/flat/flat.png", FaceUnityTest::pngBytes(FaceUnityTest::solidPicture(2, 2, Qt::red)));
         w.addBackground("beach");
     },
     [](const Workspace& w, const FaceUnityParams& p) {
         EXPECT_TRUE(p.stickers.isEmpty());
         ASSERT_TRUE(p.backgrounds.contains("beach"));
         const FaceUnity::EffectAsset a = p.backgrounds.value("beach");
         EXPECT_EQ(a.name, "beach");
         EXPECT_EQ(a.pngPath, asset(w, "background", "beach/beach.png"));
         EXPECT_EQ(a.pngName, "beach");
         EXPECT_TRUE(a.bundlePath.isEmpty());
     }},
    {"FullStickerIsListedWithAbsolutePaths",
     [](const Workspace& w) {
         w.addSticker("cat", FaceUnityTest::solidPicture(2, 2, Qt::red));
         w.writeFile("resources/faceunity/assets/stiker/cat/cat.gif", "GIF89a");
         w.writeFile("resources/faceunity/assets/stiker/cat/notes.txt", "x");
     },
     [](const Workspace& w, const FaceUnityParams& p) {
         ASSERT_TRUE(p.stickers.contains("cat"));
         const FaceUnity::EffectAsset a = p.stickers.value("cat");
         EXPECT_EQ(a.bundlePath, asset(w, "stiker", "cat/cat.bundle"));
         EXPECT_EQ(a.pngPath, asset(w, "stiker", "cat/cat.png"));
         EXPECT_EQ(a.gifPath, asset(w, "stiker", "cat/cat.gif"));
         EXPECT_TRUE(QDir::isAbsolutePath(a.bundlePath));
     }},
    {"UpperCaseSuffixIsNotListed",
     [](const Workspace& w) {
         w.writeFile("resources/faceunity/assets/stiker/dog/dog.bundle", "b");
         w.writeFile("resources/faceunity/assets/stiker/dog/dog.PNG", "p");
         w.writeFile("resources/faceunity/assets/background/sky/sky.PNG", "p");
         w.writeFile("resources/faceunity/assets/background/sea/sea.Gif", "g");
     },
     [](const Workspace&, const FaceUnityParams& p) {
         EXPECT_TRUE(p.stickers.isEmpty());
         EXPECT_TRUE(p.backgrounds.isEmpty());
     }},
    {"LastPngIgnoringCaseWins",
     [](const Workspace& w) {
         w.writeFile("resources/faceunity/assets/background/hill/B.png", "p");
         w.writeFile("resources/faceunity/assets/background/hill/a.png", "p");
     },
     [](const Workspace& w, const FaceUnityParams& p) {
         // Case-sensitive order would put "B.png" first and pick "a.png".
         EXPECT_EQ(p.backgrounds.value("hill").pngPath, asset(w, "background", "hill/B.png"));
         EXPECT_EQ(p.backgrounds.value("hill").pngName, "B");
     }},
    {"InvalidJsonKeepsDefaults",
     [](const Workspace& w) {
         w.addSticker("cat", FaceUnityTest::solidPicture(2, 2, Qt::red));
         w.writeParamsFile(R"({"beautyParams":[{"name":"color_level","curValue":0.1}],"curStickerName":"cat",)");
     },
     [](const Workspace&, const FaceUnityParams& p) {
         expectBuiltInRows(p);
         EXPECT_TRUE(p.curStickerName.isEmpty());
     }},
    {"UnknownNamesDroppedKnownRecentNamesKept",
     [](const Workspace& w) {
         for (const char* s : {"s1", "s2", "s3", "s4", "s5", "s6", "s7"}) w.addSticker(s, FaceUnityTest::solidPicture(2, 2, Qt::red));
         w.addBackground("beach");
         w.writeParamsFile(R"({"curStickerName":"gone","curBackgroundName":"gone","backgroundMode":2,
             "recentlyStickerNameList":["s7","gone","s1","s2",3,"s3","s4","s5","s6"]})");
     },
     [](const Workspace&, const FaceUnityParams& p) {
         EXPECT_TRUE(p.curStickerName.isEmpty());
         EXPECT_TRUE(p.curBackgroundName.isEmpty());
         EXPECT_EQ(p.backgroundMode, 2);
         EXPECT_EQ(p.recentlyStickerNameList, QStringList({"s7", "s1", "s2", "s3", "s4", "s5", "s6"}));
     }},
    {"KnownCurrentNamesTaken",
     [](const Workspace& w) {
         w.addSticker("cat", FaceUnityTest::solidPicture(2, 2, Qt::red));
         w.addBackground("beach");
         w.writeParamsFile(R"({"curStickerName":"cat","curBackgroundName":"beach","backgroundMode":1})");
     },
     [](const Workspace&, const FaceUnityParams& p) {
         EXPECT_EQ(p.curStickerName, "cat");
         EXPECT_EQ(p.curBackgroundName, "beach");
         EXPECT_EQ(p.backgroundMode, 1);
     }},
};

class FaceUnityParamsBuild : public ::testing::TestWithParam<BuildCase> {};

TEST_P(FaceUnityParamsBuild, FromFoldersAndFile) {
    Workspace w;
    GetParam().prepare(w);
    KtVoTest::LogCapture log;
    const FaceUnityParams p = build();
    GetParam().check(w, p);
    EXPECT_EQ(log.count("open face unity params file failed!"), QFile::exists(paramsFile()) ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, FaceUnityParamsBuild, ::testing::ValuesIn(kBuildCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FaceUnityParams, SaveThenReadBackIsIdentical) {
    Workspace w;
    w.addSticker("cat", FaceUnityTest::solidPicture(2, 2, Qt::red));
    w.addSticker("owl", FaceUnityTest::solidPicture(2, 2, Qt::blue));
    w.addBackground("beach", true);
    FaceUnityParams p = build();
    p.beautyParams["color_level"].curValue = 0.25;
    p.beautyParams["filter_name"].strParam = "bluish";
    BeautyParam extra;
    extra.name = "new_knob";
    extra.curValue = 0.1 + 0.2;  // needs all 17 digits to come back
    extra.maxValue = 3.0;
    p.beautyParams.insert(extra.name, extra);
    p.recentlyStickerNameList = QStringList{"owl", "cat"};
    p.curStickerName = "cat";
    p.curBackgroundName = "beach";
    p.backgroundMode = 1;
    ASSERT_TRUE(FaceUnity::Internal::writeFaceUnityParams(p, paramsFile()));

    expectSameRecord(build(), p);

    QFile f(paramsFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    EXPECT_TRUE(text.contains("0.30000001192092896")) << text.toStdString();
    EXPECT_TRUE(text.contains("0.44999998807907104"));
    EXPECT_TRUE(text.contains("\n    \"beautyParams\": [")) << "indented";
    // Members of every object in alphabetical order.
    const int order[] = {text.indexOf("\"backgroundMode\""), text.indexOf("\"beautyParams\""),
                         text.indexOf("\"curBackgroundName\""), text.indexOf("\"curStickerName\""),
                         text.indexOf("\"recentlyStickerNameList\"")};
    EXPECT_TRUE(std::is_sorted(std::begin(order), std::end(order)) && order[0] >= 0);
    const int row = text.indexOf("\"bStrParam\"");
    EXPECT_TRUE(row < text.indexOf("\"curValue\"") && text.indexOf("\"curValue\"") < text.indexOf("\"maxValue\"") &&
                text.indexOf("\"maxValue\"") < text.indexOf("\"name\"") &&
                text.indexOf("\"name\"") < text.indexOf("\"strParam\""));
}

TEST(FaceUnityParams, UnwritableFileIsLoggedAndNothingWritten) {
    Workspace w;
    // A folder where the file should be: it cannot be opened for writing.
    ASSERT_TRUE(QDir().mkpath(paramsFile()));
    const FaceUnityParams p = build();
    KtVoTest::LogCapture log;
    EXPECT_FALSE(FaceUnity::Internal::writeFaceUnityParams(p, paramsFile()));
    EXPECT_EQ(log.count("saveFaceUnityParams open failed:"), 1) << log.text().toStdString();
    EXPECT_TRUE(QFileInfo(paramsFile()).isDir());
    EXPECT_TRUE(QDir(paramsFile()).isEmpty());
}

TEST(FaceUnityParams, SaveCreatesAMissingConfigFolder) {
    Workspace w;
    ASSERT_FALSE(QDir(QFileInfo(paramsFile()).absolutePath()).exists());
    ASSERT_TRUE(FaceUnity::Internal::writeFaceUnityParams(build(), paramsFile()));
    expectBuiltInRows(build());
}

// The process-wide record.

TEST(FaceUnityParamsProcess, TwoThreadsMakingTheFirstCallGetOneRecord) {
    FACEUNITY_CHILD(FaceUnityTest::Display::None);
    Workspace w;
    CKtVoCore::instance();  // made on the main thread at start-up, as in the client
    FaceUnityTest::ThreadLog log;
    std::atomic<int> waiting{2};
    FaceUnityParams* seen[2] = {nullptr, nullptr};
    auto first = [&](int i) {
        --waiting;
        while (waiting.load() > 0) {
        }
        seen[i] = FaceUnity::getFaceUnityParams();
    };
    std::thread a(first, 0);
    std::thread b(first, 1);
    a.join();
    b.join();
    ASSERT_NE(seen[0], nullptr);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(FaceUnity::getFaceUnityParams(), seen[0]);
    EXPECT_EQ(log.text().count("open face unity params file failed!"), 1);
    expectBuiltInRows(*seen[0]);
}

TEST(FaceUnityParamsProcess, SaveWritesTheRecordInPlace) {
    FACEUNITY_CHILD(FaceUnityTest::Display::None);
    Workspace w;
    w.addBackground("beach");
    FaceUnityParams* p = FaceUnity::getFaceUnityParams();
    p->curBackgroundName = "beach";
    FaceUnity::SetBeautyParam("color_level", 0.75);
    FaceUnity::saveFaceUnityParams();
    const FaceUnityParams back = build();
    EXPECT_EQ(back.curBackgroundName, "beach");
    EXPECT_EQ(back.beautyParams.value("color_level").curValue, 0.75);
}

}  // namespace
