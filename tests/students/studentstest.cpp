/*
 * Builds and tears down the classroom window and PK stage that the student suites run on, and
 * supplies their sample records, frames and pixel checks. The layout metrics and screen geometry
 * are shared by the whole process, so SetUp() saves the metrics and TearDown() puts them back. A
 * case calls classroom() first and makeStage() after it, because classroom() drops any current
 * stage.
 */
#include "studentstest.h"

#include "canswermachinemanager.h"
#include "cvsdispatcher.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"
#include "widgettest.h"

#include <QCoreApplication>
#include <QPainter>
#include <QWidget>

namespace StudentsTest {

void flush() {
    // Deferred deletes are sent explicitly because processEvents() alone leaves deleteLater()
    // objects alive when no event loop is running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QImage frame(const QColor& colour, const QSize& size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    // The band is a twelfth of the height, 20 rows for 240; integer division leaves no band below
    // 12 rows.
    p.fillRect(QRect(0, 0, size.width(), size.height() / 12), colour.lighter(150));
    return image;
}

QRect globalRect(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

KtUserInfo* newStudent(const QString& id, bool online, bool robot, const QString& tutorId) {
    auto* u = new KtUserInfo;
    u->userId = id;
    u->name = id + QStringLiteral("-name");
    u->online = online;
    u->robot = robot;
    u->tutorId = tutorId;
    return u;
}

StudentGroup studentGroup(int seq, const QList<KtUserInfo*>& users) {
    StudentGroup g;
    g.seq = seq;
    g.name = QStringLiteral("第%1组").arg(seq);
    g.students = users;
    return g;
}

QImage shotOfWindow(QWidget* window) {
    WidgetTest::flushEvents();
    return window->grab().toImage();
}

QColor shownAt(const QImage& shot, const QWidget* window, const QWidget* w, const QPoint& at) {
    // The offset is scaled to the shot's device pixels: a point 105 right and 55 down at ratio 2
    // reads pixel (210, 110).
    const QPoint p =
        (w->mapToGlobal(at) - window->mapToGlobal(QPoint(0, 0))) * window->devicePixelRatioF();
    return QColor(shot.pixel(p));
}

bool nearColour(const QColor& a, const QColor& b, int tolerance) {
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

void StudentsFixture::SetUp() {
    ClassroomFixture::SetUp();
    m_savedUi = CKtVoCore::instance()->m_uiMessage;
    m_texts = std::make_unique<ClassroomTest::ChineseTexts>();
    ASSERT_TRUE(m_texts->loaded());
}

void StudentsFixture::TearDown() {
    // The stage lies over the window, so it goes before the base fixture's teardown.
    dropStage();
    CAnswerMachineManager::instance()->closeAnswerPanel();
    flush();
    ClassroomFixture::TearDown();
    VoClientGlobal::setScreenGeometryForTests(QRect(), QRect());
    beforeWindow = nullptr;
    m_texts.reset();
    CKtVoCore::instance()->m_uiMessage = m_savedUi;
}

QString StudentsFixture::selfId(Role role) {
    switch (role) {
        case Role::Teacher:
            return QStringLiteral("t-1");
        case Role::Tutor:
            return QStringLiteral("tu-1");
        case Role::Student:
            return QStringLiteral("s-1");
    }
    return QString();
}

CAulinMainWindow* StudentsFixture::classroom(Role role, const QSize& screen) {
    dropStage();
    // The metrics give the window one pixel more than the height they are told;
    // the window keeps to the screen's free area, which is the whole screen here.
    VoClientGlobal::setScreenGeometryForTests(QRect(QPoint(0, 0), screen),
                                              QRect(QPoint(0, 0), screen));
    // The hook is set only around makeWindow(). For 1366x768 it passes a 1366x767 area and the
    // height 767.
    beforeWindow = [screen] {
        CKtVoCore::instance()->initUIMess(QRect(QPoint(0, 0), screen - QSize(0, 1)),
                                          screen.height() - 1, 1.0);
    };
    CAulinMainWindow* w = makeWindow(role, ClassroomTest::Lesson::Small, true, false);
    beforeWindow = nullptr;
    w->show();
    // EXPECT is used since ASSERT cannot return from a function with a result.
    EXPECT_TRUE(WidgetTest::waitUntil([w] { return w->isVisible(); }));
    return w;
}

CVSDispatcher* StudentsFixture::makeStage(int pkType) {
    // The old stage is destroyed before the new one is constructed; plain assignment would briefly
    // keep both. The returned pointer is valid until the next drop.
    dropStage();
    m_stage = std::make_unique<CVSDispatcher>(pkType);
    return m_stage.get();
}

void StudentsFixture::dropStage() {
    // Harmless without a stage. The flush completes deletions that the stage's destructor may have
    // deferred.
    m_stage.reset();
    flush();
}

const UIMessage& StudentsFixture::metrics() {
    return CKtVoCore::instance()->m_uiMessage;
}

}  // namespace StudentsTest
