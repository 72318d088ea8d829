/*
 * Gives the beauty tests a known starting point: generated asset folders, a reset parameter record
 * and an event queue that can be read as text. A global environment creates the assets once and
 * takes a snapshot of the record the library loads from them. BeautyCase copies that snapshot back
 * around each test and swaps the engine's create call for a counter. Tests then change the live
 * record directly and read the resulting reports through takeEvents(), which also empties the
 * queue.
 */
#include "beauty_testutil.h"

#include "cbeautycalls.h"
#include "cfacebeauty.h"
#include "faceunityinternal.h"
#include "ktstore.h"
#include "ktvotest.h"
#include "session/ktvocore.h"
#include "trackreporter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QLayout>
#include <QTemporaryDir>

namespace BeautyTest {

namespace {

// Filled once by the environment and then just copied from, so what a test removes or changes in
// the live record does not reach the next test.
FaceUnity::FaceUnityParams g_pristine;
QTemporaryDir* g_assets = nullptr;
int g_creations = 0;
// The library's own create function, kept so that TearDown() can put it back after the counter has
// stood in for it.
void (*g_libraryCreate)() = nullptr;

void countCreation() {
    ++g_creations;
}

void writePicture(const QString& path, const QColor& colour) {
    QImage picture(120, 90, QImage::Format_RGB32);
    picture.fill(colour);
    picture.save(path, "PNG");
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(bytes);
}

// The assets must exist before the library's first look at the current folder.
class AssetEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        g_assets = new QTemporaryDir(KtVoTest::tempRoot() + "/beauty-assets-XXXXXX");
        const QString root = g_assets->path();
        const QString stickers = root + "/resources/faceunity/assets/stiker";
        const QString backgrounds = root + "/resources/faceunity/assets/background";
        for (int i = 1; i <= 9; ++i) {
            const QString dir = QString("%1/s%2").arg(stickers).arg(i);
            QDir().mkpath(dir);
            writeFile(dir + "/s.bundle", "bundle");
            writePicture(dir + QString("/sticker%1.png").arg(i), QColor(20 * i, 100, 200));
            // Stickers 1 and 2 get a GIF beside the PNG, the other seven a PNG alone, so both
            // kinds of folder exist.
            if (i <= 2) writeFile(dir + QString("/sticker%1.gif").arg(i), "GIF89a");
        }
        for (int i = 1; i <= 5; ++i) {
            const QString dir = QString("%1/bg%2").arg(backgrounds).arg(i);
            QDir().mkpath(dir);
            writePicture(dir + QString("/背景%1.png").arg(i), QColor(40 * i, 180, 90));
        }
        QDir().mkpath(backgrounds + "/bgbroken");
        writeFile(backgrounds + "/bgbroken/broken.png", "not a picture");

        const QString previous = QDir::currentPath();
        // The asset folders are found relative to the current directory, so it points at the
        // temporary root for the first load and is restored straight after.
        QDir::setCurrent(root);
        g_pristine = *FaceUnity::getFaceUnityParams();
        QDir::setCurrent(previous);
        g_libraryCreate = beautyCalls().create;
    }
    void TearDown() override {
        delete g_assets;
        g_assets = nullptr;
    }
};

// Registered during static initialisation, so SetUp() runs before the first test. GoogleTest takes
// ownership of the object and deletes it.
const auto* const kAssets = ::testing::AddGlobalTestEnvironment(new AssetEnvironment);

void clearStore() {
    QList<TrackEventNode> nodes;
    KtStore::instance().takeAll(nodes);
    QList<int> ids;
    for (const TrackEventNode& n : nodes) ids << n.rowId;
    KtStore::instance().clearNodesByIds(ids, true);
}

}  // namespace

FaceUnity::FaceUnityParams* record() {
    return FaceUnity::getFaceUnityParams();
}

QString assetDir() {
    return g_assets ? g_assets->path() : QString();
}

// Turns each queued event into its id followed by " key=value" for each parameter, for example
// "beauty_vb_switch type=bg1". It also checks the large type of each event and clears the store,
// so a second call returns just what was queued in between.
QStringList takeEvents() {
    QList<TrackEventNode> nodes;
    KtStore::instance().takeAll(nodes);
    QStringList events;
    for (const TrackEventNode& n : nodes) {
        EXPECT_EQ(n.event.detail().event_large_type, QStringLiteral("0090"))
            << n.event.eid().toStdString();
        QString text = n.event.eid();
        const auto params = n.event.params();
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            text += QString(" %1=%2").arg(it.key(), it.value());
        events << text;
    }
    clearStore();
    return events;
}

int engineCreations() {
    return g_creations;
}

void BeautyCase::SetUp() {
    *record() = g_pristine;
    CKtVoCore* core = CKtVoCore::instance();
    core->m_appConfig.beautyEnabled = false;
    core->m_appConfig.virtualBackgroundEnabled = false;
    core->m_appConfig.serverConfig.openBeautyWin = true;
    core->m_appConfig.serverConfig.openBackgroudWin = true;
    // The lecturer: the bridge never processes a student's frames.
    core->m_loginInfo.role = QStringLiteral("TEACHER");
    core->m_loginInfo.selfUser.role.clear();
    CfaceBeauty::lastBeautyPage = 0;
    // Removes settings saved on disk, so values written by an earlier test cannot be read back in
    // this one.
    QFile::remove(FaceUnity::Internal::faceUnityParamsFilePath());
    QFile::remove(core->getUserInfoFilePath());
    // The engine itself is the library's render thread: only counted here.
    g_creations = 0;
    beautyCalls().create = &countCreation;
    CTrackReporter::instance()->init(QStringLiteral("vo-test"), QString());
    CTrackReporter::instance()->stop();  // queued only, never sent
    // Comes last, so that anything queued during the setup above is dropped too.
    clearStore();
}

void BeautyCase::TearDown() {
    // Widgets waiting for deletion go first, while the test's state is still in place; whatever
    // their destructors queue or write is then cleared or overwritten below.
    flush();
    clearStore();
    beautyCalls().create = g_libraryCreate;
    *record() = g_pristine;
    CKtVoCore* core = CKtVoCore::instance();
    core->m_appConfig.beautyEnabled = false;
    core->m_appConfig.virtualBackgroundEnabled = false;
    core->m_loginInfo.role.clear();
    CfaceBeauty::lastBeautyPage = 0;
}

void BeautyCase::keepBackgrounds(const QStringList& names) {
    // keys() returns a separate list, so removing entries from the map does not disturb the loop.
    for (const QString& name : record()->backgrounds.keys())
        if (!names.contains(name)) record()->backgrounds.remove(name);
}

void BeautyCase::keepStickers(const QStringList& names) {
    for (const QString& name : record()->stickers.keys())
        if (!names.contains(name)) record()->stickers.remove(name);
}

void BeautyCase::flush() {
    // processEvents() alone does not carry out deleteLater() requests made outside a running event
    // loop, so they are sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Counts widgets per horizontal row. Spacers inside a row are not counted, and grid items that are
// not horizontal layouts add no entry, whereas a row without widgets adds 0.
QList<int> rowSizes(const QLayout* layout) {
    QList<int> sizes;
    for (int i = 0; i < layout->count(); ++i) {
        auto* row = qobject_cast<QHBoxLayout*>(layout->itemAt(i)->layout());
        if (!row) continue;
        int widgets = 0;
        for (int j = 0; j < row->count(); ++j)
            if (row->itemAt(j)->widget()) ++widgets;
        sizes << widgets;
    }
    return sizes;
}

}  // namespace BeautyTest
