#include "ckthumansegplugin.h"

#include "ihumansegplugin.h"

#include <opencv2/imgproc.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>

#include <atomic>

namespace {

// One set per loaded plug-in library: written by the configuring calls, read
// by process() on the capture thread.
std::atomic<IHumanSegPlugin*> g_pHumanSegEngine{nullptr};
std::atomic<bool> g_bModelLoaded{false};
std::atomic<bool> g_bHasBackground{false};

QString applicationDir() {
    return QDir::fromNativeSeparators(QCoreApplication::applicationDirPath());
}

// Paths cross to the engine in the file-name encoding, which the engine reads
// back with QFile::decodeName; ASCII paths are the same bytes either way.
QByteArray enginePath(const QString& path) { return QFile::encodeName(path); }

bool ready() { return g_pHumanSegEngine.load() && g_bModelLoaded.load(); }

}  // namespace

CKtHumanSegPlugin::CKtHumanSegPlugin() { init(); }

CKtHumanSegPlugin::~CKtHumanSegPlugin() { release(); }

bool CKtHumanSegPlugin::init() {
    if (!g_pHumanSegEngine.load()) {
        // Base name: QLibrary adds the platform's prefix and suffix. The
        // library object goes without unloading, so the engine stays mapped.
        QLibrary library(applicationDir() + QStringLiteral("/KtHumanSeg"));
        if (library.load()) {
            auto create =
                reinterpret_cast<CreateHumanSegPluginFn>(library.resolve("createHumanSegPlugin"));
            if (create) g_pHumanSegEngine = create();
        }
        if (!g_pHumanSegEngine.load()) return false;
    }
    if (!g_bModelLoaded.load()) {
        const QByteArray models = enginePath(applicationDir() + QStringLiteral("/models/"));
        g_bModelLoaded = g_pHumanSegEngine.load()->load(models.constData());
    }
    return ready();
}

void CKtHumanSegPlugin::setMode(int mode) {
    if (ready()) g_pHumanSegEngine.load()->setAlgrithmModule(mode);
}

void CKtHumanSegPlugin::setBackground(const QString& path) {
    if (path.isEmpty()) {
        g_bHasBackground = false;
        return;
    }
    if (!ready()) return;
    g_pHumanSegEngine.load()->setBackground(enginePath(path).constData());
    g_bHasBackground = true;
}

void CKtHumanSegPlugin::setValue(double value) {
    if (ready()) g_pHumanSegEngine.load()->setValue(value);
}

bool CKtHumanSegPlugin::process(QImage& out, uchar* rgba, int width, int height) {
    IHumanSegPlugin* engine = g_pHumanSegEngine.load();
    if (!g_bHasBackground.load() || !engine || !g_bModelLoaded.load() || !rgba || width <= 0 ||
        height <= 0)
        return false;
    try {
        const cv::Mat camera(height, width, CV_8UC4, rgba);
        cv::Mat frame;
        cv::cvtColor(camera, frame, cv::COLOR_RGBA2BGR);
        if (!engine->processVideo(frame)) return false;
        cv::cvtColor(frame, frame, cv::COLOR_BGR2RGB);
        // The row step, not 3 x width: rows of odd widths are not packed to 4.
        const QImage view(frame.data, frame.cols, frame.rows, static_cast<int>(frame.step),
                          QImage::Format_RGB888);
        QImage converted = view.convertToFormat(QImage::Format_RGBA8888);
        if (converted.isNull()) return false;
        out = converted;
        return true;
    } catch (...) {
        // Out of memory for a huge frame: the caller keeps its own picture.
        return false;
    }
}

void CKtHumanSegPlugin::release() {
    if (IHumanSegPlugin* engine = g_pHumanSegEngine.load()) engine->release();
    g_bModelLoaded = false;
    g_pHumanSegEngine = nullptr;
}
