// The little blackboard on an X server with the CJK font: the teacher's
// window with its dark title row, the title "小黑板", the page "1" and
// "/   50" in white; the student's with the title only. Skipped without
// DISPLAY.
#include "webpanelstest.h"

#include "ktvotest.h"
#include "session/ktvocore.h"
#include "widgettest.h"

#include <QLabel>
#include <QPalette>
#include <QScreen>

using namespace WebPanelsTest;

namespace {

const QColor kPanel("#454545");
const QColor kWhite("#ffffff");

class BlackBoardXvfb : public XDisplayFixture<BlackBoardFixture> {
protected:
    QImage grab() const { return m_window->screen()->grabWindow(m_window->winId()).toImage(); }
    // A label's rectangle in the classroom window.
    QRect placeOf(QWidget* board, const char* name) const {
        auto* label = board->findChild<QWidget*>(QLatin1String(name));
        return QRect(label->mapTo(m_window.get(), QPoint(0, 0)), label->size());
    }
};

TEST_F(BlackBoardXvfb, TeacherAndStudentWindows) {
    struct Row {
        const char* role;
        const char* shot;
        bool pageShown;
    } rows[] = {{"TEACHER", "blackboard_teacher", true}, {"STUDENT", "blackboard_student", false}};
    // Where the teacher's page total showed: the student's panel is bare there.
    QRect teacherTotal;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.role);
        resetSession();
        setSelf(QString::fromLatin1(r.role));
        QWidget* room = classroom();
        // Grey behind the board, by palette: a style sheet would reach its labels.
        QPalette grey = room->palette();
        grey.setColor(QPalette::Window, QColor("#808080"));
        room->setPalette(grey);
        room->setAutoFillBackground(true);
        CBlackBoardManager::Window* board = openBoard(1, 0);
        ASSERT_NE(board, nullptr);
        const QRect whole(board->mapTo(m_window.get(), QPoint(0, 0)), board->size());
        const QRect title = placeOf(board, "firstLabel");
        const QRect page = placeOf(board, "page");
        const QRect total = placeOf(board, "pageSUM");
        // Between the title and the page controls: the panel alone.
        const QRect bare(whole.left() + 200, whole.top() + 10, 40, 20);
        QImage shot;
        const bool painted = WidgetTest::waitUntil(
            [&] {
                shot = grab();
                return !shot.isNull() && WidgetTest::pixelsNear(shot, bare, kPanel, 6) == 800 &&
                       WidgetTest::pixelsNear(shot, title, kWhite, 60) > 20;
            },
            20000);
        WidgetTest::keepScreenshot(shot.copy(whole), QString::fromLatin1(r.shot));
        ASSERT_TRUE(painted) << "the title row never showed";
        if (r.pageShown) {
            EXPECT_GT(WidgetTest::pixelsNear(shot, page, kWhite, 60), 3) << "the page number";
            EXPECT_GT(WidgetTest::pixelsNear(shot, total, kWhite, 60), 10) << "the page total";
            teacherTotal = total;
        } else {
            ASSERT_FALSE(teacherTotal.isEmpty());
            EXPECT_EQ(WidgetTest::pixelsNear(shot, teacherTotal, kPanel, 6),
                      teacherTotal.width() * teacherTotal.height());
        }
        CBlackBoardManager::instance()->deleteBlackBoard();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace
