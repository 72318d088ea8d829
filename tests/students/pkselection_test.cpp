// The teacher's PK size selection window over the classroom, wrapped as the
// PK manager wraps it: its layout, the size it confirms with its tracking
// event, the close button, and a second click on start.
#include "studentstest.h"

#include "checkmarkbutton.h"
#include "cvideopkselectionwidget.h"
#include "limitmoveposwidget.h"
#include "toolcontrolwidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

using namespace StudentsTest;

namespace {

using SelectionWindow = CToolControlWidget<CLimitMovePosWidget<CVideoPkSelectionWidget>>;

class PkSelection : public StudentsFixture {
protected:
    // The result is a QPointer so that a case can see the window go: it turns null once the window
    // is deleted.
    QPointer<SelectionWindow> open() {
        CAulinMainWindow* w = classroom(Role::Teacher);
        // Clearing comes after the classroom is made and before the selection opens, which drops
        // the events of the setup and keeps those of the selection.
        clearTracked();
        auto* selection = new SelectionWindow(w);
        selection->setMoveAreaHeight(60);
        selection->show();
        return selection;
    }
    // The PK's own tracking events (the window reports its connection too).
    QList<ClassroomTest::Tracked> pkTracked() const {
        QList<ClassroomTest::Tracked> out;
        // Filtering by the id's prefix keeps the counts exact even if an event of the classroom
        // arrives after the clearing.
        for (const ClassroomTest::Tracked& t : tracked())
            if (t.id.startsWith(QLatin1String("tea_zbj_gjl_sppk"))) out << t;
        return out;
    }
};

}  // namespace

TEST_F(PkSelection, Layout) {
    QPointer<SelectionWindow> w = open();
    EXPECT_EQ(w->size(), QSize(500, 286));
    EXPECT_TRUE(w->windowFlags() & Qt::FramelessWindowHint);
    // Qt::Tool is made of several bits, some shared with other window types, so the masked value
    // is compared with the whole flag; a plain truth test would also pass for a dialog.
    EXPECT_EQ(w->windowFlags() & Qt::Tool, Qt::Tool);
    EXPECT_TRUE(w->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_TRUE(w->testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(w->titleLabel()->text(), QStringLiteral("视频PK"));
    EXPECT_EQ(w->titleInfoLabel()->text(), QStringLiteral("可以结合答题器开启学生PK"));
    // The text is a code point of the private use area, which an icon font draws as a glyph.
    EXPECT_EQ(w->closeButton()->text(), QString(QChar(0xE70C)));
    EXPECT_EQ(w->closeButton()->size(), QSize(20, 20));
    EXPECT_EQ(w->startButton()->text(), QStringLiteral("开启PK模式"));
    EXPECT_EQ(w->startButton()->size(), QSize(146, 40));
    EXPECT_EQ(w->startButton()->focusPolicy(), Qt::NoFocus);
    // The main widget leaves 10 px on every side for the translucent border: 10 + 480 + 10 = 500
    // and 10 + 266 + 10 = 286, the window's size.
    EXPECT_EQ(w->mainWidget()->geometry(), QRect(10, 10, 480, 266));
    const QList<QAbstractButton*> sizes = w->buttonGroup()->buttons();
    ASSERT_EQ(sizes.size(), 3);
    // The button ids double as the number of players a side, so id 2 must read "2 V 2"; arg
    // replaces both places of %1. Only id 1 starts checked.
    for (int id = 1; id <= 3; ++id) {
        auto* button = qobject_cast<CCheckMarkButton*>(w->buttonGroup()->button(id));
        ASSERT_TRUE(button);
        EXPECT_EQ(button->text(), QStringLiteral("%1 V %1").arg(id));
        EXPECT_EQ(button->size(), QSize(132, 86));
        EXPECT_EQ(button->isChecked(), id == 1);
        EXPECT_EQ(button->markLabel()->size(), QSize(38, 32));
    }
    // The cards stand side by side, 22 px apart.
    EXPECT_EQ(w->buttonGroup()->button(2)->x() - w->buttonGroup()->button(1)->x(), 132 + 22);
    EXPECT_EQ(w->pvpCount(), 1);
}

TEST_F(PkSelection, StartConfirmsTheChosenSizeAndGoes) {
    // The rows cover the default left alone, both other sizes, and a click on the card already
    // checked, which must stay checked and not clear the choice.
    struct Row {
        int click;  // 0: the cards untouched
        int size;
        const char* event;
    } rows[] = {
        {0, 1, "tea_zbj_gjl_sppk_1v1"},
        {2, 2, "tea_zbj_gjl_sppk_2v2"},
        {3, 3, "tea_zbj_gjl_sppk_3v3"},
        {1, 1, "tea_zbj_gjl_sppk_1v1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        QPointer<SelectionWindow> w = open();
        // The spy is attached before any click, so a signal sent while a card is being chosen
        // would be counted as well.
        QSignalSpy ready(w.data(), &CVideoPkSelectionWidget::sigReadyPk);
        if (row.click) w->buttonGroup()->button(row.click)->click();
        EXPECT_TRUE(w->buttonGroup()->button(row.size)->isChecked());
        w->startButton()->click();
        // ASSERT guards the reading of the first signal below; without one, at(0) would be out of
        // range.
        ASSERT_EQ(ready.size(), 1);
        EXPECT_EQ(ready.at(0).at(0).toInt(), row.size);
        const QList<ClassroomTest::Tracked> events = pkTracked();
        // open clears the tracked events for every row, so exactly one is expected each time and
        // not a growing total.
        ASSERT_EQ(events.size(), 1);
        EXPECT_EQ(events.at(0).id, QString::fromLatin1(row.event));
        EXPECT_EQ(events.at(0).kind, QStringLiteral("0090"));
        // Closing only queues the deletion, so the pointer is tested after the flush has run it.
        flush();
        EXPECT_FALSE(w);
    }
}

TEST_F(PkSelection, CloseButtonSendsNothing) {
    QPointer<SelectionWindow> w = open();
    QSignalSpy ready(w.data(), &CVideoPkSelectionWidget::sigReadyPk);
    // A size other than the default is chosen first, which shows that closing drops a changed
    // choice too.
    w->buttonGroup()->button(3)->click();
    w->closeButton()->click();
    flush();
    EXPECT_FALSE(w);
    // The spy keeps its records after the window is deleted, so it can still be read here.
    EXPECT_EQ(ready.size(), 0);
    EXPECT_TRUE(pkTracked().isEmpty());
}

TEST_F(PkSelection, SecondStartClickWithinASecondIsNotTaken) {
    QPointer<SelectionWindow> w = open();
    QSignalSpy ready(w.data(), &CVideoPkSelectionWidget::sigReadyPk);
    w->startButton()->click();
    EXPECT_FALSE(w->startButton()->isEnabled());
    // click() does nothing on a disabled button, so the second call adds neither a signal nor an
    // event. No flush stands between the clicks, which keeps the window alive for the second one.
    w->startButton()->click();
    EXPECT_EQ(ready.size(), 1);
    EXPECT_EQ(pkTracked().size(), 1);
    flush();
    EXPECT_FALSE(w);
}
