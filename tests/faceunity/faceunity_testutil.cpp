#include "faceunity_testutil.h"

#include "ktvotest.h"

#include "session/ktvocore.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QThread>

#include <mutex>

namespace FaceUnityTest {

namespace {
const char kChildRole[] = "faceunity-fresh";
}

int scaledMs(int ms) { return KtVoTest::scaledMs(ms); }

bool inFreshProcess(Display display, const QString& program) {
    if (KtVoTest::childRole() == QLatin1String(kChildRole)) return true;
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const QString filter = QString::fromUtf8(info->test_suite_name()) + "." + QString::fromUtf8(info->name());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("KTVO_TEST_CHILD", kChildRole);
    env.insert("KTVO_TEST_KEEP_ROOT", KtVoTest::tempRoot());
    if (display == Display::None) {
        env.remove("DISPLAY");
        env.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        env.insert("QT_QPA_PLATFORM", "xcb");
        const QString mesa = "suppressions=" + KtVoTest::sourceDir() + "/tests/faceunity/lsan_mesa.supp";
        const QString lsan = env.value("LSAN_OPTIONS");
        env.insert("LSAN_OPTIONS", lsan.isEmpty() ? mesa : lsan + ":" + mesa);
    }
    const QString qt = "suppressions=" + KtVoTest::sourceDir() + "/tests/faceunity/tsan_qt.supp";
    const QString tsan = env.value("TSAN_OPTIONS");
    env.insert("TSAN_OPTIONS", tsan.isEmpty() ? qt : tsan + ":" + qt);
    const KtVoTest::ChildResult r =
        KtVoTest::runProgram(program.isEmpty() ? QCoreApplication::applicationFilePath() : program,
                             {"--gtest_filter=" + filter}, env, scaledMs(60000));
    const std::string output = (r.out + "\n" + r.err).toStdString();
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.finished) << "child timed out\n" << output;
    EXPECT_FALSE(r.crashed) << output;
    EXPECT_EQ(r.exitCode, 0) << output;
    EXPECT_FALSE(r.err.contains("Sanitizer")) << output;
    // A skipped or filtered-out child would pass without running anything.
    EXPECT_TRUE(r.out.contains("[  PASSED  ] 1 test")) << output;
    return false;
}

bool waitFor(const std::function<bool()>& done, int ceilingMs) {
    QDeadlineTimer deadline(scaledMs(ceilingMs));
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(5);
    }
    return true;
}

Workspace::Workspace() : m_root(KtVoTest::tempRoot() + "/work"), m_previous(QDir::currentPath()) {
    QDir().mkpath(m_root + "/logs");
    QDir::setCurrent(m_root);
}

Workspace::~Workspace() { QDir::setCurrent(m_previous); }

void Workspace::writeFile(const QString& relative, const QByteArray& bytes) const {
    const QString file = path(relative);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << file.toStdString();
    f.write(bytes);
}

void Workspace::writeFixedBundles() const {
    writeFile("resources/faceunity/assets/ai_face_processor_pc.bundle",
              KtBeautySdk::makeBundle(KtBeautySdk::BundleKind::FaceModel));
    writeFile("resources/faceunity/assets/face_beautification.bundle",
              KtBeautySdk::makeBundle(KtBeautySdk::BundleKind::Beautification));
}

void Workspace::addSticker(const QString& name, const QImage& picture) const {
    const QString folder = "resources/faceunity/assets/stiker/" + name + "/";
    writeFile(folder + name + ".bundle", KtBeautySdk::makeBundle(KtBeautySdk::BundleKind::Sticker, pngBytes(picture)));
    writeFile(folder + name + ".png", pngBytes(picture));
}

void Workspace::addBackground(const QString& name, bool withBundle) const {
    const QString folder = "resources/faceunity/assets/background/" + name + "/";
    writeFile(folder + name + ".png", pngBytes(solidPicture(4, 4, Qt::green)));
    if (withBundle) writeFile(folder + name + ".bundle", KtBeautySdk::makeBundle(KtBeautySdk::BundleKind::Background));
}

void Workspace::writeParamsFile(const QByteArray& json) const {
    const QString dir = CKtVoCore::instance()->getUserConfigDir();
    QDir().mkpath(dir);
    QFile f(dir + "/faceunityparams.json");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(json);
}

QImage solidPicture(int width, int height, const QColor& colour) {
    QImage picture(width, height, QImage::Format_RGBA8888);
    picture.fill(colour);
    return picture;
}

QByteArray pngBytes(const QImage& picture) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

RgbaFrame::RgbaFrame(int w, int h, uchar fill)
    : width(w), height(h), pixels(static_cast<size_t>(w) * h * 4, fill) {
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
}

double RgbaFrame::mean(int channel) const {
    double sum = 0;
    for (size_t i = static_cast<size_t>(channel); i < pixels.size(); i += 4) sum += pixels[i];
    return sum / (static_cast<double>(pixels.size()) / 4);
}

I420Frame::I420Frame(int width, int height, int yStride, int uStride, int vStride, uchar luma)
    : y(static_cast<size_t>(height) * yStride, luma),
      u(static_cast<size_t>(height) * uStride / 2, 128),
      v(static_cast<size_t>(height) * vStride / 2, 128) {
    frame.type = agora::media::IVideoFrameObserver::FRAME_TYPE_YUV420;
    frame.width = width;
    frame.height = height;
    frame.yStride = yStride;
    frame.uStride = uStride;
    frame.vStride = vStride;
    frame.yBuffer = y.data();
    frame.uBuffer = u.data();
    frame.vBuffer = v.data();
}

void fillPattern(std::vector<uchar>& bytes, int seed) {
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uchar>((i * 31 + seed * 7 + i / 97) & 0xff);
}

namespace {
std::mutex g_logMutex;
QStringList g_logLines;  // under g_logMutex
QtMessageHandler g_previousHandler = nullptr;

void collect(QtMsgType, const QMessageLogContext&, const QString& message) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    g_logLines.append(message);
}
}  // namespace

ThreadLog::ThreadLog() {
    {
        std::lock_guard<std::mutex> lock(g_logMutex);
        g_logLines.clear();
    }
    g_previousHandler = qInstallMessageHandler(collect);
}

ThreadLog::~ThreadLog() { qInstallMessageHandler(g_previousHandler); }

bool ThreadLog::contains(const QString& part) const {
    std::lock_guard<std::mutex> lock(g_logMutex);
    return !g_logLines.filter(part).isEmpty();
}

QString ThreadLog::text() const {
    std::lock_guard<std::mutex> lock(g_logMutex);
    return g_logLines.join('\n');
}

QList<KtBeautySdk::JournalEntry> calls(const QString& name) {
    QList<KtBeautySdk::JournalEntry> out;
    for (const auto& e : KtBeautySdk::journal())
        if (e.call == name) out.append(e);
    return out;
}

int callCount(const QString& name) { return calls(name).size(); }

bool waitUntilReady() {
    return waitFor([] { return callCount("fuSetMaxFaces") > 0; });
}

bool createReady() {
    FaceUnity::Create();
    return waitUntilReady();
}

namespace {
QString spyPath() { return KtVoTest::programDir() + "/libKtHumanSegPlugin.so"; }
}  // namespace

void installSpyPlugin() {
    QFile::remove(spyPath());
    ASSERT_TRUE(QFile::copy(QStringLiteral(KTVO_HUMANSEG_SPY), spyPath()));
}

QStringList takeSpyCalls() {
    using Take = void (*)(QStringList*);
    auto take = reinterpret_cast<Take>(QLibrary(spyPath()).resolve("ktHumanSegSpyTakeCalls"));
    QStringList out;
    if (take) take(&out);
    return out;
}

}  // namespace FaceUnityTest
