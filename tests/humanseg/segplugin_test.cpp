// The plug-in with the real engine, both loaded by name from a program folder
// the way the beauty library meets them. The plug-in and the engine keep one
// state per process, so each scenario runs in a copy of this binary started
// from a temporary program folder of its own.
#include "ikthumansegplugin.h"
#include "segprogram.h"
#include "segtestutil.h"

#include "ktvotest.h"

#include <gtest/gtest.h>

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLibrary>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

// ---- inside a child: the scenarios -------------------------------------

IKtHumanSegPlugin* createPlugin() {
    // QLibrary adds the platform's prefix and suffix itself, so this name finds the
    // libKtHumanSegPlugin.so that installProgram puts beside the program. The QLibrary object does
    // not unload the file when it goes out of scope, so the returned plug-in's code stays loaded.
    QLibrary library(QCoreApplication::applicationDirPath() + "/KtHumanSegPlugin");
    if (!library.load()) {
        ADD_FAILURE() << library.errorString().toStdString();
        return nullptr;
    }
    auto create = reinterpret_cast<CreateKtHumanSegPluginFn>(library.resolve("createKtHumanSegPlugin"));
    if (!create) {
        ADD_FAILURE() << "no createKtHumanSegPlugin";
        return nullptr;
    }
    return create();
}

QStringList engineLog() { return SegTest::logMessages(QDir::currentPath() + "/KT_Human_Seg.log"); }

// A camera buffer: packed R,G,B,A rows of a B,G,R frame, alpha 7 so the
// plug-in's own alpha shows.
std::vector<uchar> rgbaOf(const cv::Mat& bgr) {
    cv::Mat rgba;
    // The conversion fills alpha with 255, the very value process() is expected to write, so alpha
    // must be overwritten before a copied one can be told from a new one.
    cv::cvtColor(bgr, rgba, cv::COLOR_BGR2RGBA);
    std::vector<cv::Mat> planes;
    cv::split(rgba, planes);
    planes[3].setTo(7);
    cv::merge(planes, rgba);
    // datastart to dataend is exactly the picture because this matrix has no row padding: 320 x
    // 240 gives 320 * 4 * 240 = 307200 bytes.
    return std::vector<uchar>(rgba.datastart, rgba.dataend);
}

// A frame whose pixels all differ from their neighbours, so a shifted row shows.
cv::Mat gradientFrame(int width, int height) {
    // One step right adds 7 to blue and 1 to green, one step down adds 1 and 3, modulo 256: (0,0)
    // holds (0,0,0), (1,0) holds (7,1,0) and (0,1) holds (1,3,0).
    cv::Mat frame(height, width, CV_8UC3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            frame.at<cv::Vec3b>(y, x) = cv::Vec3b((x * 7 + y) % 256, (x + y * 3) % 256, (x * y) % 256);
    return frame;
}

// `out` shows the B,G,R frame in R,G,B,A with alpha 255, pixel for pixel.
void expectSamePicture(const QImage& out, const cv::Mat& bgr, const char* what) {
    // A failed ASSERT below leaves only this function; the calling scenario runs on with the
    // failure recorded under this label.
    SCOPED_TRACE(what);
    ASSERT_EQ(out.format(), QImage::Format_RGBA8888);
    ASSERT_EQ(out.width(), bgr.cols);
    ASSERT_EQ(out.height(), bgr.rows);
    for (int y = 0; y < bgr.rows; ++y) {
        const uchar* line = out.constScanLine(y);
        for (int x = 0; x < bgr.cols; ++x) {
            const cv::Vec3b p = bgr.at<cv::Vec3b>(y, x);
            const uchar* q = line + 4 * x;
            // q is R,G,B,A and p is B,G,R, so red and blue are compared crosswise.
            if (q[0] != p[2] || q[1] != p[1] || q[2] != p[0] || q[3] != 255) {
                ADD_FAILURE() << "pixel " << x << "," << y << " differs";
                // Stops at the first difference; a wholly wrong 640 x 480 frame would otherwise
                // report 307200 failures.
                return;
            }
        }
    }
}

// A small red image that matches no expected result in size or colour. Scenarios put it in `out`
// first, so a refused process() that still wrote something is noticed.
QImage sentinel() {
    QImage image(2, 2, QImage::Format_RGBA8888);
    image.fill(Qt::red);
    return image;
}

// The picture is one flat grey, so fitting it to the frame does not change the level a test
// expects. encodeName turns the path into the file system's encoding, which the non-ASCII names
// need.
QString writeGreyPicture(const QString& name, int level) {
    const QString path = QDir::currentPath() + '/' + name;
    cv::imwrite(QFile::encodeName(path).toStdString(),
                cv::Mat(300, 400, CV_8UC3, cv::Scalar::all(level)));
    return path;
}

// The program folder holds the plug-in and models but no engine file. init() must fail, and every
// later call, including release() and delete, must still return without touching `out`.
void inertWithoutEngine() {
    IKtHumanSegPlugin* plugin = createPlugin();
    ASSERT_NE(plugin, nullptr);
    EXPECT_FALSE(plugin->init());
    plugin->setBackground(writeGreyPicture("bg.png", 100));
    plugin->setMode(1);
    plugin->setValue(1.0);
    std::vector<uchar> camera = rgbaOf(SegTest::personFrame(320, 240, SegTest::standardPerson()));
    QImage out = sentinel();
    EXPECT_FALSE(plugin->process(out, camera.data(), 320, 240));
    EXPECT_EQ(out, sentinel());
    plugin->release();
    delete plugin;
    EXPECT_FALSE(QFile::exists("KT_Human_Seg.log"));
}

// The first object uses up the one successful init() of the process: after it is deleted, a new
// object can be created but not initialised. This is why the scenario needs a process of its own.
void secondObjectStaysInert() {
    IKtHumanSegPlugin* first = createPlugin();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->init());
    delete first;
    IKtHumanSegPlugin* second = createPlugin();
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->init());
    second->setBackground(writeGreyPicture("bg.png", 100));
    std::vector<uchar> camera = rgbaOf(SegTest::personFrame(320, 240, SegTest::standardPerson()));
    QImage out = sentinel();
    EXPECT_FALSE(second->process(out, camera.data(), 320, 240));
    EXPECT_EQ(out, sentinel());
    delete second;
    const QStringList log = engineLog();
    // One load for two init() calls shows that the second was refused before loading. Two releases
    // for two objects show that deleting an object releases it, even one that never initialised,
    // as release() is not called here.
    EXPECT_EQ(log.count("HumanSegPlugin::load begin"), 1);
    EXPECT_EQ(log.count("HumanSegPlugin::release begin"), 2);
}

// Starts with the models in "models-later", so the first init() fails. The settings made after
// that failure must have no effect once a second init() on the same object succeeds.
void settingsBeforeInitAreForgotten() {
    IKtHumanSegPlugin* plugin = createPlugin();
    ASSERT_NE(plugin, nullptr);
    EXPECT_FALSE(plugin->init());  // engine there, models not yet
    const QString picture = writeGreyPicture("bg.png", 100);
    plugin->setBackground(picture);
    plugin->setMode(1);
    plugin->setValue(1.0);
    ASSERT_TRUE(QDir().rename(QCoreApplication::applicationDirPath() + "/models-later",
                              QCoreApplication::applicationDirPath() + "/models"));
    EXPECT_TRUE(plugin->init());

    const cv::Mat frame = SegTest::personFrame(320, 240, SegTest::standardPerson());
    std::vector<uchar> camera = rgbaOf(frame);
    QImage out = sentinel();
    EXPECT_FALSE(plugin->process(out, camera.data(), 320, 240));
    EXPECT_EQ(out, sentinel());
    // The mode set too early was dropped too: the engine never logged a switch, neither at the
    // time nor after the successful init().
    EXPECT_TRUE(engineLog().filter("setAlgrithmModule").isEmpty());

    plugin->setBackground(picture);
    ASSERT_TRUE(plugin->process(out, camera.data(), 320, 240));
    // Corner: background at its own brightness, not raised by the lost value.
    EXPECT_EQ(out.pixelColor(4, 4), QColor(100, 100, 100));
    delete plugin;
}

// One object goes through the whole normal life, and the steps build on each other: the background
// and value set early still hold for the later frames.
void processesFrames() {
    IKtHumanSegPlugin* plugin = createPlugin();
    ASSERT_NE(plugin, nullptr);
    EXPECT_TRUE(plugin->init());
    const cv::Rect person = SegTest::standardPerson();
    const cv::Mat frame = SegTest::personFrame(320, 240, person);
    std::vector<uchar> camera = rgbaOf(frame);
    // A separate copy, compared after process() to show that the caller's pixels were not changed.
    const std::vector<uchar> cameraBefore = camera;

    QImage out = sentinel();
    EXPECT_FALSE(plugin->process(out, camera.data(), 320, 240)) << "no background yet";
    plugin->setBackground(QString());
    EXPECT_FALSE(plugin->process(out, camera.data(), 320, 240)) << "empty background";
    EXPECT_EQ(out, sentinel());

    // A folder and file name outside ASCII reach the engine intact.
    plugin->setBackground(writeGreyPicture(QString::fromUtf8("背景.png"), 100));
    struct Bad {
        const char* what;
        uchar* data;
        int width, height;
    };
    // A valid background is set by now, so these calls can only be refused for their own bad
    // buffer or size.
    for (const Bad& bad : {Bad{"null buffer", nullptr, 320, 240}, Bad{"zero width", camera.data(), 0, 240},
                           Bad{"negative height", camera.data(), 320, -3}}) {
        EXPECT_FALSE(plugin->process(out, bad.data, bad.width, bad.height)) << bad.what;
        EXPECT_EQ(out, sentinel()) << bad.what;
    }

    ASSERT_TRUE(plugin->process(out, camera.data(), 320, 240));
    EXPECT_EQ(camera, cameraBefore) << "the camera buffer is read only";
    ASSERT_EQ(out.size(), QSize(320, 240));
    ASSERT_EQ(out.format(), QImage::Format_RGBA8888);
    // The person is 128 x 144 at (96,48), so this samples its centre (160,120), far from the
    // blended edge. (4,4) lies well outside and shows the background alone.
    EXPECT_EQ(out.pixelColor(person.x + person.width / 2, person.y + person.height / 2),
              QColor(240, 240, 240, 255));
    EXPECT_EQ(out.pixelColor(4, 4), QColor(100, 100, 100, 255));

    plugin->setValue(0.75);
    ASSERT_TRUE(plugin->process(out, camera.data(), 320, 240));
    // The value 0.75 lifts the background by 64, from 100 to 164, and must leave the person at
    // 240.
    EXPECT_EQ(out.pixelColor(4, 4), QColor(164, 164, 164, 255));
    EXPECT_EQ(out.pixelColor(person.x + person.width / 2, person.y + person.height / 2),
              QColor(240, 240, 240, 255));

    // Frames of other sizes come back as they were, rows intact, alpha 255.
    for (const cv::Size size : {cv::Size(318, 240), cv::Size(640, 480)}) {
        const cv::Mat odd = gradientFrame(size.width, size.height);
        std::vector<uchar> buffer = rgbaOf(odd);
        ASSERT_TRUE(plugin->process(out, buffer.data(), size.width, size.height));
        expectSamePicture(out, odd, size.width == 318 ? "318 x 240" : "640 x 480");
    }

    plugin->setMode(1);
    EXPECT_TRUE(engineLog().contains(
        "OpenCVUnityPlugin::setAlgrithmModule,switch model:processor:CPU,model:micro"));
    ASSERT_TRUE(plugin->process(out, camera.data(), 320, 240));
    // Still 164, so switching the mode keeps both the background and the value.
    EXPECT_EQ(out.pixelColor(4, 4), QColor(164, 164, 164, 255));

    // The background taken away: frames are refused, the last one stays.
    const QImage last = out;
    plugin->setBackground(QString());
    EXPECT_FALSE(plugin->process(out, camera.data(), 320, 240));
    EXPECT_EQ(out, last);
    delete plugin;
    EXPECT_EQ(engineLog().last(), "HumanSegPlugin::release suncess");
}

const std::map<QString, std::function<void()>>& scenarios() {
    // Built on first use. The keys must match the role strings given to runScenario.
    static const std::map<QString, std::function<void()>> table = {
        {"inert", inertWithoutEngine},
        {"second", secondObjectStaysInert},
        {"forgotten", settingsBeforeInitAreForgotten},
        {"process", processesFrames},
    };
    return table;
}

// The DISABLED_ prefix keeps this out of an ordinary run, where no role is set; runInstalled
// enables it by flag and filter. An unknown role fails here instead of passing without a scenario.
TEST(SegPluginChild, DISABLED_Scenario) {
    const auto it = scenarios().find(KtVoTest::childRole());
    ASSERT_NE(it, scenarios().end()) << KtVoTest::childRole().toStdString();
    it->second();
}

// ---- in the parent: program folders and the runs ---------------------

struct ProgramFolder {
    QString name;
    // When false, runScenario passes an empty engine name and installProgram leaves the file out.
    bool engine = true;
    const char* modelsFolder = "models";
};

// The folder is also the child's working directory, so currentPath() and applicationDirPath()
// agree there, and the log and pictures land beside the program.
void runScenario(const QString& role, const ProgramFolder& setup) {
    const QString folder = KtVoTest::tempRoot() + '/' + setup.name;
    const QString program = SegTest::installProgram(folder, KTHUMANSEGPLUGIN_FILE,
                                                    setup.engine ? KTHUMANSEG_FILE : "", setup.modelsFolder);
    ASSERT_FALSE(program.isEmpty());
    SegTest::runInstalled(program, "SegPluginChild.DISABLED_Scenario", role,
                          QProcessEnvironment::systemEnvironment(), folder);
}

TEST(SegPlugin, WithoutTheEngineEverythingIsInert) {
    runScenario("inert", {"program", false});
}

TEST(SegPlugin, ASecondObjectAfterTheFirstCannotInit) {
    runScenario("second", {"program"});
}

TEST(SegPlugin, SettingsBeforeASuccessfulInitAreForgotten) {
    runScenario("forgotten", {"program", true, "models-later"});
}

TEST(SegPlugin, ComposesFramesFromANonAsciiProgramFolder) {
    // The folder name has both non-ASCII characters and a space, so the program, library, model
    // and log paths all carry them.
    runScenario("process", {QString::fromUtf8("程序 文件夹")});
}

}  // namespace
