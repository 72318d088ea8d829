/*
 * Sets up session records and a classroom window for the tool bar suites, and captures what the
 * bar emits. A case fills the courseware in the CKtVoCore singleton first, then calls openBar,
 * which makes the window, shows the bar and attaches the two signal spies that takePalette and
 * takeCourse later drain. Commands that reach the server are followed separately, through
 * waitCommands. The singleton outlives a case, so its courseware is blanked both before and after.
 */
#include "boardbartest.h"

#include "ktvotest.h"
#include "session/ktvocore.h"
#include "studyroomshell.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QSignalSpy>

namespace BoardBarTest {

CourseWareForTeacher document(const char* hash, const char* name, int kind, int page, int total,
                              bool open, qint64 openTime) {
    CourseWareForTeacher d;
    d.lesHash = QLatin1String(hash);
    d.name = QString::fromUtf8(name);
    d.docType = kind;
    d.page = page;
    d.pageTotal = total;
    d.current = open;
    d.currentTime = openTime;
    d.rawJson = QStringLiteral("{\"lesHash\":\"%1\"}").arg(d.lesHash);
    return d;
}

CourseWareVideo media(int id, const char* fileName, int status, const char* rawJson) {
    CourseWareVideo v;
    v.id = id;
    v.fileName = QString::fromUtf8(fileName);
    v.status = status;
    v.videoFile = QStringLiteral("http://127.0.0.1:9/%1").arg(v.fileName);
    v.rawJson = QString::fromUtf8(rawJson);
    return v;
}

QJsonObject Sent::json() const {
    // A body that is not a JSON object parses to an empty object rather than an error.
    return QJsonDocument::fromJson(body.toUtf8()).object();
}

void BarFixture::SetUp() {
    RoomHandlerFixture::SetUp();
    // The interaction-scene upload, as the start-up registers it.
    VoClientGlobal::installInteractSceneUpload();
    CKtVoCore::instance()->m_courseWareInfo = CourseWareInfo();
}

void BarFixture::TearDown() {
    // The spies go first, so neither records what the bar sends during the base teardown.
    m_palette.reset();
    m_course.reset();
    RoomHandlerFixture::TearDown();
    CKtVoCore::instance()->m_courseWareInfo = CourseWareInfo();
}

CPaletteWidget* BarFixture::openBar(ClassroomTest::Role role, bool connect) {
    // Copies, not references: they must survive whatever makeWindow leaves in the session.
    const CourseWareInfo ware = CKtVoCore::instance()->m_courseWareInfo;
    const CourseInfo before = CKtVoCore::instance()->m_courseInfo;
    CAulinMainWindow* w = makeWindow(role, ClassroomTest::Lesson::Small, true, connect);
    // The case's courseware and lesson phase, as the services gave them.
    CKtVoCore::instance()->m_courseWareInfo = ware;
    // Only the progress is put back, and only if the case had set one; the other course fields
    // stay as makeWindow left them.
    if (!before.progress.isEmpty()) CKtVoCore::instance()->m_courseInfo.progress = before.progress;
    w->show();
    CPaletteWidget* palette = w->paletteWidget();
    if (!palette) return nullptr;
    palette->show();
    // Runs what showing the bar has queued before the spies exist, so those messages stay out of
    // the first take.
    deliver();
    m_palette = std::make_unique<QSignalSpy>(palette, &CPaletteWidget::sendPaletteMessage);
    m_course = std::make_unique<QSignalSpy>(palette, &CPaletteWidget::sendOrxMessage);
    return palette;
}

CPaletteWidget* BarFixture::bar() const {
    return window() ? window()->paletteWidget() : nullptr;
}

namespace {

QList<Sent> take(QSignalSpy* spy) {
    QList<Sent> out;
    if (!spy) return out;
    // Both signals must carry at least two arguments, the event name and then the body.
    for (const QList<QVariant>& args : *spy) out.append({args.at(0).toString(), args.at(1).toString()});
    spy->clear();
    return out;
}

}  // namespace

QList<Sent> BarFixture::takePalette() {
    return take(m_palette.get());
}

QList<Sent> BarFixture::takeCourse() {
    return take(m_course.get());
}

void BarFixture::deliver() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

bool BarFixture::waitCommands(size_t mark, size_t count) {
    return KtVoTest::waitFor([&] { return boardCommands(mark).size() >= count; },
                             KtVoTest::scaledMs(5000));
}

}  // namespace BoardBarTest
