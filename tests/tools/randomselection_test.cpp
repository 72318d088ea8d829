// The random selection: the name wheel's drum, rolls, stop check and drawing
// values; the picker the classroom opens from the selection events, by role,
// its handle, its two buttons and what it does with bad server input.
#include "toolstest.h"

#include "ccoursewarewidget.h"
#include "core/signalpayloads.h"
#include "crandomselectionmanager.h"
#include "crandomselector.h"
#include "formrandomselection.h"
#include "iconbutton.h"
#include "ktvotest.h"
#include "ktmessagebox.h"
#include "session/ktvocore.h"
#include "tablemiccontroller.h"
#include "toastmessage.h"
#include "uifeatures.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSequentialAnimationGroup>
#include <QSignalSpy>
#include <QTimer>

#include <functional>

using namespace ClassroomTest;
using namespace ToolsTest;

namespace {

QStringList repeated(const QStringList& names, int times) {
    QStringList out;
    for (int i = 0; i < times; ++i) out += names;
    return out;
}

QStringList letters(int n) {
    QStringList names;
    for (int i = 0; i < n; ++i) names << QStringLiteral("n%1").arg(i);
    return names;
}

RandomSelectionInfo* selection(const QStringList& names, const QString& id = QString(),
                               const QString& name = QString(), bool online = true) {
    auto* info = new RandomSelectionInfo;
    info->selectorUserAllNames = names;
    info->selectorUser.userId = id;
    info->selectorUser.name = name;
    info->selectorUser.online = online;
    return info;
}

CRandomSelectionManager::Window* picker() {
    return CRandomSelectionManager::instance()->window();
}

// Every toast goes, so toasts() finds only the next ones.
void dropToasts() {
    for (QWidget* w : QApplication::allWidgets())
        if (qobject_cast<CToastMessage*>(w)) w->deleteLater();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QRect globalRect(const QWidget* w) {
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

}  // namespace

// ---- The wheel, without a classroom

TEST(RandomWheel, TheDrumHoldsUpToTwentyNames) {
    struct Row {
        const char* name;
        QStringList names;
        QString target;
        QStringList drum;
    } rows[] = {
        // A short list repeats whole, so the ring meets itself between its last
        // name and its first: 3 names give 18 places, 7 give 14.
        {"3 repeated", {"a", "b", "c"}, "b", repeated({"a", "b", "c"}, 6)},
        {"7 repeated", letters(7), "n2", repeated(letters(7), 2)},
        {"exactly 20", letters(20), "n3", letters(20)},
        {"25 cut", letters(25), "n19", letters(20)},
        {"target off the drum", letters(25), "n22", letters(19) << "n22"},
        {"target on no list", {"a"}, "z", repeated({"a"}, 19) << "z"},
        {"no target", {"a", "b"}, "", repeated({"a", "b"}, 10)},
        {"100,000 names", letters(100000), "n5", letters(20)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(RandomWheel::fillDrum(row.names, row.target), row.drum);
    }
    EXPECT_TRUE(RandomWheel::fillDrum({}, QStringLiteral("a")).isEmpty());
}

TEST(RandomWheel, RollsAndWraps) {
    struct Row {
        qreal deviation;
        bool changes;
        qreal start;
        int step;
    } rows[] = {
        {17, true, 9 - 17, -1}, {9, true, 0, -1},  {8, true, 8, 0},     {0, true, 0, 0},
        {-7, true, -7, 0},      {-8, false, 0, 0}, {-9, true, 0, 1},    {-26, true, 17, 1},
        {-15, true, 6, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.deviation);
        const RandomWheel::Roll r = RandomWheel::roll(row.deviation, 80);
        EXPECT_EQ(r.changes, row.changes);
        if (r.changes) EXPECT_DOUBLE_EQ(r.start, row.start);
        EXPECT_EQ(r.indexStep, row.step);
    }
    // The index and the rows above and below wrap at the drum's ends.
    EXPECT_EQ(RandomWheel::wrapped(20, 0, 19), 0);
    EXPECT_EQ(RandomWheel::wrapped(-1, 0, 19), 19);
    EXPECT_EQ(RandomWheel::previousIndex(0, 0, 19, 1), 19);
    EXPECT_EQ(RandomWheel::nextIndex(19, 0, 19, 1), 0);
    EXPECT_EQ(RandomWheel::previousIndex(5, 0, 19, 1), 4);
    EXPECT_EQ(RandomWheel::nextIndex(5, 0, 19, 1), 6);
    // A whole row of deviation moves the index when painted.
    const RandomWheel::Settled up = RandomWheel::settle(-26, 19, 0, 19, 1, 80, 3);
    EXPECT_EQ(up.index, 19);  // already at the end: no raise
    const RandomWheel::Settled raised = RandomWheel::settle(-26, 4, 0, 19, 1, 80, 3);
    EXPECT_EQ(raised.index, 5);
    EXPECT_DOUBLE_EQ(raised.deviation, 0);
    const RandomWheel::Settled lowered = RandomWheel::settle(30, 4, 0, 19, 1, 80, 3);
    EXPECT_EQ(lowered.index, 3);
    EXPECT_DOUBLE_EQ(lowered.deviation, 4);
}

TEST(RandomWheel, DrawingValues) {
    struct Row {
        qreal offset;
        int pixelSize, alpha, top;
    } rows[] = {
        {0, 23, 255, 26}, {4, 23, 235, 30}, {26, 17, 129, 52}, {-26, 17, 129, 0}, {-3, 25, 240, 23},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.offset);
        const RandomWheel::NameLook look = RandomWheel::nameLook(row.offset, 80, 3);
        EXPECT_EQ(look.pixelSize, row.pixelSize);
        EXPECT_EQ(look.alpha, row.alpha);
        EXPECT_EQ(look.top, row.top);
    }
}

class RandomSelector : public ToolsFixture {};

// Wherever the drum stands, its three rows show three different names of a
// list of three or more: with 3 names on 20 places the ring's seam showed
// "小明" above and below "演示学生" and no "小红".
TEST_F(RandomSelector, TheThreeRowsNeverRepeatAName) {
    for (int n : {3, 4, 6, 7, 19, 20, 25}) {
        SCOPED_TRACE(n);
        CRandomSelector wheel;
        wheel.setNames(letters(n), QStringLiteral("n1"));
        for (int i = 0; i < wheel.names().size(); ++i) {
            const QStringList rows = wheel.rowNames();
            ASSERT_EQ(rows.size(), 3);
            EXPECT_NE(rows.at(0), rows.at(1)) << "at " << wheel.currentIndex();
            EXPECT_NE(rows.at(1), rows.at(2)) << "at " << wheel.currentIndex();
            EXPECT_NE(rows.at(0), rows.at(2)) << "at " << wheel.currentIndex();
            wheel.nextStep();  // one roll on
        }
    }
    // A list of 3 shows all three at the seam.
    CRandomSelector wheel;
    wheel.setNames({"演示学生", "小明", "小红"}, QStringLiteral("小红"));
    EXPECT_EQ(wheel.rowNames(), (QStringList{"小红", "演示学生", "小明"}));
}

TEST_F(RandomSelector, EmptyListWarnsAndKeepsTheDrum) {
    CRandomSelector wheel;
    wheel.setNames({"a", "b"}, QStringLiteral("b"));
    wheel.setNames({}, QStringLiteral("x"));
    EXPECT_EQ(toasts(), QStringList{QStringLiteral("用户列表加载错误")});
    EXPECT_EQ(wheel.names().size(), 20);
    EXPECT_EQ(wheel.target(), QStringLiteral("b"));
    EXPECT_TRUE(m_log->contains(QStringLiteral("random selector: the name list is empty")));
}

TEST_F(RandomSelector, StepsAndTheCheckSlot) {
    CRandomSelector wheel;  // never shown: no painting moves the index
    wheel.resize(179, 80);
    QSignalSpy finished(&wheel, &CRandomSelector::sigFinishedSelection);
    wheel.setNames({"a", "b", "c"}, QStringLiteral("c"));
    wheel.start();
    ASSERT_TRUE(wheel.checkTimer());
    EXPECT_EQ(wheel.checkTimer()->interval(), 3000);
    EXPECT_EQ(wheel.animation()->duration(), 50);
    EXPECT_EQ(wheel.currentIndex(), 1);  // -26 rolls one name up
    EXPECT_DOUBLE_EQ(wheel.animation()->startValue().toReal(), 17);
    // The animation's end rolls the next name with 20 ms more each time.
    wheel.nextStep();
    EXPECT_EQ(wheel.currentIndex(), 2);
    EXPECT_EQ(wheel.animation()->duration(), 70);
    wheel.nextStep();
    EXPECT_EQ(wheel.animation()->duration(), 90);
    // A second start while spinning: 3000 ms, 50 ms and one row above rest
    // again, from where the running glide takes the roll's 17 px at once.
    wheel.start();
    EXPECT_EQ(wheel.checkTimer()->interval(), 3000);
    EXPECT_EQ(wheel.animation()->duration(), 50);
    EXPECT_EQ(wheel.animation()->state(), QAbstractAnimation::Running);
    EXPECT_DOUBLE_EQ(wheel.animation()->startValue().toReal(), 17);
    EXPECT_DOUBLE_EQ(wheel.deviation(), 17);
    // Index 4 holds "b": one more roll on the 200 ms tick.
    ASSERT_EQ(wheel.currentName(), QStringLiteral("b"));
    wheel.onCheckTimeout();
    EXPECT_EQ(wheel.checkTimer()->interval(), 200);
    EXPECT_TRUE(wheel.checkTimer()->isActive());
    EXPECT_EQ(wheel.animation()->duration(), 70);
    EXPECT_EQ(finished.count(), 0);
    ASSERT_EQ(wheel.currentName(), QStringLiteral("c"));
    wheel.onCheckTimeout();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(wheel.checkTimer()->isActive());
    EXPECT_EQ(wheel.animation()->state(), QAbstractAnimation::Stopped);
    // Round the drum (3 names on 18 places): the last place comes back to 0.
    ASSERT_EQ(wheel.names().size(), 18);
    for (int i = 0; i < 18; ++i) wheel.nextStep();
    EXPECT_EQ(wheel.currentIndex(), 5);
    EXPECT_TRUE(m_log->contains(QStringLiteral("random selector stopped on c")));
}

// ---- The picker in a classroom

class RandomSelection : public ToolsFixture {
protected:
    void TearDown() override {
        CRandomSelectionManager::instance()->closeRandomSelection();
        CKtVoCore::instance()->m_courseInfo.onTableUsers.clear();
        ToolsFixture::TearDown();
    }
    // A window of the role; the teacher holds the class.
    CAulinMainWindow* room(Role role, bool holder, bool connected = false) {
        CAulinMainWindow* w = connected ? connectedWindow(role) : makeWindow(role, Lesson::Small, false);
        CKtVoCore::instance()->m_courseInfo.progress =
            holder || role == Role::Student ? QStringLiteral("IN_LESSON") : QStringLiteral("PRE_LESSON");
        if (role == Role::Tutor && !holder) CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
        w->show();
        return w;
    }
    QRect page() const { return globalRect(window()->coursewareWidget()); }
    QPoint corner(const QWidget* p) const {
        return QPoint(page().x() + page().width() - p->width() - 25, page().y() + 25);
    }
    static QString state() {
        return picker() ? QString::number(picker()->selectionState()) : QStringLiteral("none");
    }
};

TEST_F(RandomSelection, EventsDriveThePicker) {
    room(Role::Teacher, true);
    struct Row {
        SignalEventType code;
        int value;
        bool payload;
        bool open;
        const char* state;
        const char* toast;
    } rows[] = {
        {SignalEventType::CURRENT_SELECTOR, 0, true, true, "0", ""},
        {SignalEventType::CURRENT_SELECTOR, 0, true, false, "none", ""},
        {SignalEventType::SELECTOR_BEGIN_ACK, 0, true, false, "1", ""},
        {SignalEventType::SELECTOR_STUDENT_ACK, 0, true, false, "2", ""},
        {SignalEventType::SELECTOR_BEGIN, 0, true, false, "1", ""},
        {SignalEventType::SELECTOR_STUDENT, 0, true, false, "2", ""},
        {SignalEventType::SELECTOR_CLOSE_ACK, 0, false, false, "none", ""},
        {SignalEventType::SELECTOR_BEGIN, 0, true, false, "1", ""},
        {SignalEventType::SELECTOR_CLOSE, 0, false, false, "none", ""},
        {SignalEventType::SELECTOR_BEGIN_ACK, -1, true, false, "none", "没有学生"},
        {SignalEventType::SELECTOR_BEGIN, 0, true, false, "1", ""},
        {SignalEventType::SELECTOR_STUDENT_ACK, -1, true, false, "1", "没有学生"},
        {SignalEventType::SELECTOR_CLOSE_ACK, -1, false, false, "1", "关闭随机选人失败"},
        {SignalEventType::SELECTOR_CLOSE, -1, false, false, "1", "关闭随机选人失败"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.code));
        dropToasts();
        const int before = freedCount(row.code);
        RandomSelectionInfo* info = nullptr;
        if (row.payload) {
            info = selection({"a", "b", "c"}, QStringLiteral("s-2"), QStringLiteral("b"));
            info->selectorOpen = row.open;
        }
        inject(row.code, row.toast[0] ? QString::fromUtf8(row.toast) : QString(), row.value, info);
        EXPECT_EQ(state(), QLatin1String(row.state));
        EXPECT_EQ(toasts(), row.toast[0] ? QStringList{QString::fromUtf8(row.toast)} : QStringList());
        EXPECT_EQ(freedCount(row.code) - before, row.payload ? 1 : 0);
        if (QByteArray(row.state) == "2") {
            ASSERT_TRUE(picker()->handleAnimation());
            EXPECT_EQ(picker()->handleAnimation()->state(), QAbstractAnimation::Running);
            EXPECT_FALSE(picker()->handleBar()->isEnabled());
            EXPECT_EQ(picker()->selector()->target(), QStringLiteral("b"));
        }
    }
}

TEST_F(RandomSelection, TheHandleAnimationStartsTheWheelTwice) {
    room(Role::Teacher, true);
    inject(SignalEventType::SELECTOR_STUDENT, QString(), 0,
           selection({"a", "b"}, QStringLiteral("s-2"), QStringLiteral("b")));
    QSequentialAnimationGroup* group = picker()->handleAnimation();
    ASSERT_TRUE(group);
    CRandomSelector* wheel = picker()->selector();
    group->pause();
    group->setCurrentTime(300);
    EXPECT_EQ(picker()->handleBar()->pos(), FormRandomSelection::kHandleRest + QPoint(0, 6));
    EXPECT_FALSE(wheel->isSpinning());
    group->setCurrentTime(601);
    EXPECT_TRUE(wheel->isSpinning());
    EXPECT_EQ(picker()->handleBar()->pos(), FormRandomSelection::kHandleRest);
    wheel->checkTimer()->setInterval(1);  // a start resets it
    group->setCurrentTime(1001);
    EXPECT_EQ(wheel->checkTimer()->interval(), 3000);
    group->setCurrentTime(1300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(picker()->handleAnimation(), nullptr);  // deleted when it stops
}

TEST_F(RandomSelection, ByRole) {
    struct Row {
        const char* name;
        Role role;
        bool holder;
        QSize size;
        bool operates;
        int strip;
    } rows[] = {
        {"class holder", Role::Teacher, true, {250, 227}, true, 49},
        {"teacher not holding", Role::Teacher, false, {250, 190}, false, 49},
        {"tutor not holding", Role::Tutor, false, {250, 190}, false, 0},
        {"student", Role::Student, false, {250, 190}, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CAulinMainWindow* w = room(row.role, row.holder);
        ASSERT_EQ(CKtVoCore::instance()->isSelfClassHolder(), row.holder);
        inject(SignalEventType::SELECTOR_BEGIN, QString(), 0, selection({"a", "b"}));
        CRandomSelectionManager::Window* p = picker();
        ASSERT_TRUE(p);
        EXPECT_EQ(p->parentWidget(), w);
        EXPECT_EQ(p->size(), row.size);
        EXPECT_EQ(p->moveAreaHeight(), row.strip);
        EXPECT_EQ(p->tipLabel()->isVisible(), row.operates);
        EXPECT_EQ(p->closeButton()->isVisible(), row.operates);
        EXPECT_EQ(p->stepButton()->isVisible(), row.operates);
        EXPECT_EQ(p->voiceButton()->isVisible(), row.operates);
        EXPECT_EQ(p->handleBar()->isEnabled(), row.operates);
        EXPECT_EQ(p->findChild<QWidget*>(QStringLiteral("content_view"))->property("operatable").toBool(),
                  row.operates);
        EXPECT_EQ(globalRect(p).topLeft(), corner(p));
        // Moved away, a pick keeps a teacher's or tutor's place; a student's goes back.
        p->move(p->pos() + QPoint(-40, 30));
        const QPoint moved = globalRect(p).topLeft();
        inject(SignalEventType::SELECTOR_STUDENT, QString(), 0,
               selection({"a", "b"}, QStringLiteral("s-2"), QStringLiteral("a")));
        EXPECT_EQ(globalRect(p).topLeft(), row.role == Role::Student ? corner(p) : moved);
        // A second begin reuses the window and puts it back in the corner.
        inject(SignalEventType::SELECTOR_BEGIN, QString(), 0, selection({"a", "b"}));
        EXPECT_EQ(picker(), p);
        EXPECT_EQ(globalRect(p).topLeft(), corner(p));
    }
}

TEST_F(RandomSelection, PullingTheHandleAndClosing) {
    room(Role::Teacher, true, true);
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    inject(SignalEventType::SELECTOR_BEGIN, QString(), 0, selection({"a", "b"}, QStringLiteral("s-2"), QStringLiteral("a")));
    picker()->stepButton()->setEnabled(true);
    picker()->voiceButton()->setEnabled(true);
    // Students online: the pick request, both buttons off.
    course.userListState = 2;
    size_t mark = serverMark();
    picker()->handleBar()->click();
    QList<Sent> sent = sentSince(mark, QStringLiteral("selector_"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().name, QStringLiteral("selector_student"));
    EXPECT_FALSE(picker()->stepButton()->isEnabled());
    EXPECT_FALSE(picker()->voiceButton()->isEnabled());
    // A failed pick leaves the handle to pull again.
    inject(SignalEventType::SELECTOR_STUDENT_ACK, QStringLiteral("x"), -1);
    EXPECT_TRUE(picker()->handleBar()->isEnabled());
    // Nobody online: the box, whose only button ends the selection.
    course.userListState = 0;
    mark = serverMark();
    picker()->handleBar()->click();
    CKtMessageBox* box = picker()->offlineBox();
    ASSERT_TRUE(box);
    EXPECT_EQ(boxContent(box), QStringLiteral("课堂内学生已全部离线\n无法随机选人"));
    EXPECT_EQ(box->rightButton()->text(), QStringLiteral("我知道了"));
    EXPECT_FALSE(box->leftButton()->isVisible());
    EXPECT_FALSE(box->closeButton()->isVisible());
    box->onBtRightClicked();
    sent = sentSince(mark, QStringLiteral("selector_"));
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first().name, QStringLiteral("selector_close"));
    // The close glyph asks; the picker stays until the server says closed.
    mark = serverMark();
    picker()->closeButton()->click();
    sent = sentSince(mark, QStringLiteral("selector_"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().name, QStringLiteral("selector_close"));
    EXPECT_EQ(state(), QStringLiteral("1"));
    inject(SignalEventType::SELECTOR_CLOSE);
    EXPECT_EQ(state(), QStringLiteral("none"));
}

TEST_F(RandomSelection, TheTwoButtons) {
    room(Role::Teacher, true, true);
    const QString id = QStringLiteral("s-2");
    struct Row {
        bool online, onTable, onRtVoice;
        ushort stepGlyph;
        const char* stepText;
        bool stepEnabled;
        ushort voiceGlyph;
        const char* voiceText;
        bool voiceEnabled;
        const char* stepSent;   // the step click: the controller's signal
        const char* voiceSent;  // the voice click: the request at the server
    } rows[] = {
        {true, false, false, 0xE659, "上台", true, 0xE681, "连麦", true, "up", "open_rt_voice"},
        {true, true, false, 0xE65F, "下台", true, 0xE681, "连麦", false, "down", "open_rt_voice"},
        {true, false, true, 0xE659, "上台", true, 0xE67F, "下麦", true, "up", "close_rt_voice"},
        {true, true, true, 0xE65F, "下台", true, 0xE67F, "下麦", false, "down", "close_rt_voice"},
        {false, false, false, 0xE659, "上台", false, 0xE681, "连麦", false, "up", "open_rt_voice"},
    };
    QSignalSpy up(CTableMicController::instance(), &CTableMicController::sigUserStepUp);
    QSignalSpy down(CTableMicController::instance(), &CTableMicController::sigUserStepDown);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.online << row.onTable << row.onRtVoice);
        inject(SignalEventType::SELECTOR_STUDENT, QString(), 0,
               selection({"a", "b"}, id, QStringLiteral("b"), row.online));
        KtUserInfo user;
        user.userId = id;
        user.online = row.online;
        user.onTable = row.onTable;
        user.onRtVoice = row.onRtVoice;
        // As the classroom reports a changed user.
        emit Uifeatures::instance()->sigUpdateUserInfo(user);
        CIconButton* step = picker()->stepButton();
        CIconButton* voice = picker()->voiceButton();
        EXPECT_EQ(step->iconLabel()->text(), QString(QChar(row.stepGlyph)));
        EXPECT_EQ(step->text(), QString::fromUtf8(row.stepText));
        EXPECT_EQ(step->isEnabled(), row.stepEnabled);
        EXPECT_EQ(voice->iconLabel()->text(), QString(QChar(row.voiceGlyph)));
        EXPECT_EQ(voice->text(), QString::fromUtf8(row.voiceText));
        EXPECT_EQ(voice->isEnabled(), row.voiceEnabled);
        // Recorded for the clicks to read.
        EXPECT_EQ(Uifeatures::instance()->isUserOnTable(id), row.onTable);
        EXPECT_EQ(Uifeatures::instance()->isUserOnMic(id), row.onRtVoice);
        up.clear();
        down.clear();
        const size_t mark = serverMark();
        emit step->clicked();
        emit voice->clicked();
        if (QByteArray(row.stepSent) == "up") {
            ASSERT_EQ(up.count(), 1);
            EXPECT_EQ(up.first().at(0).value<VoClientGlobal::StepUpType>(), VoClientGlobal::TABLE);
            EXPECT_EQ(up.first().at(1).toString(), id);
            EXPECT_EQ(up.first().at(2).toInt(), -1);
            EXPECT_EQ(up.first().at(3).toRect(), QRect());
            EXPECT_EQ(down.count(), 0);
        } else {
            ASSERT_EQ(down.count(), 1);
            EXPECT_EQ(down.first().at(0).toString(), id);
            EXPECT_EQ(up.count(), 0);
        }
        const QList<Sent> sent = sentSince(mark, QStringLiteral(""));
        QStringList names;
        for (const Sent& s : sent) names << s.name;
        EXPECT_TRUE(names.contains(QLatin1String(row.voiceSent))) << names.join(' ').toStdString();
    }
    // Another user changes nothing, also one whose id differs only in case.
    for (const char* otherId : {"s-9", "S-2"}) {
        SCOPED_TRACE(otherId);
        KtUserInfo other;
        other.userId = QString::fromLatin1(otherId);
        other.online = true;
        other.onTable = true;
        const QString before = picker()->stepButton()->text();
        picker()->updateSelectedUser(other);
        EXPECT_EQ(picker()->stepButton()->text(), before);
        EXPECT_FALSE(Uifeatures::instance()->isUserOnTable(other.userId));
    }
    // Without a pick, the clicks send nothing.
    inject(SignalEventType::SELECTOR_BEGIN, QString(), 0, selection({"a", "b"}));
    up.clear();
    down.clear();
    const size_t mark = serverMark();
    emit picker()->stepButton()->clicked();
    emit picker()->voiceButton()->clicked();
    EXPECT_EQ(up.count() + down.count(), 0);
    EXPECT_TRUE(sentSince(mark, QStringLiteral("open_rt")).isEmpty());
    EXPECT_TRUE(sentSince(mark, QStringLiteral("close_rt")).isEmpty());
    EXPECT_FALSE(picker()->stepButton()->isEnabled());
    EXPECT_FALSE(picker()->voiceButton()->isEnabled());
}

// The buttons look as they are: enabled ones show their glyph and text at
// half white, disabled ones at a tenth (every button's looked disabled).
TEST_F(RandomSelection, TheButtonsLookAsEnabledAsTheyAre) {
    room(Role::Teacher, true, true);
    const QString id = QStringLiteral("s-2");
    inject(SignalEventType::SELECTOR_STUDENT, QString(), 0,
           selection({"a", "b"}, id, QStringLiteral("b"), true));
    // The brightest pixel of a label as the picker paints it.
    auto brightest = [](QLabel* label) {
        const QImage image = picker()->grab().toImage();
        const QRect area(label->mapTo(picker(), QPoint(0, 0)), label->size());
        int most = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                most = qMax(most, qGray(image.pixel(x, y)));
        return most;
    };
    for (bool onTable : {false, true}) {
        SCOPED_TRACE(onTable);
        KtUserInfo user;
        user.userId = id;
        user.online = true;
        user.onTable = onTable;
        emit Uifeatures::instance()->sigUpdateUserInfo(user);
        picker()->show();
        for (CIconButton* b : {picker()->stepButton(), picker()->voiceButton()}) {
            SCOPED_TRACE(b->text().toStdString());
            const int text = brightest(b->textLabel());
            const int glyph = brightest(b->iconLabel());
            if (b->isEnabled()) {
                EXPECT_GT(text, 150);
                EXPECT_GT(glyph, 150);
            } else {
                EXPECT_LT(text, 120);
                EXPECT_LT(glyph, 120);
            }
        }
    }
}

TEST_F(RandomSelection, RestoredStateFollowsTheStage) {
    room(Role::Teacher, true);
    struct Row {
        const char* name;
        QString id;
        bool onTable, onMic;
        bool step, voice;
    } rows[] = {
        {"nobody picked", QString(), false, false, false, false},
        {"off stage", QStringLiteral("s-2"), false, false, true, true},
        {"on the microphone", QStringLiteral("s-2"), false, true, true, false},
        {"on stage", QStringLiteral("s-2"), true, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CKtVoCore::instance()->m_courseInfo.onTableUsers.clear();
        if (!row.id.isEmpty())
            Uifeatures::instance()->updateUserMediaState(row.id, row.onTable, row.onMic);
        auto* info = selection({"a", "b"}, row.id);
        info->selectorOpen = true;
        inject(SignalEventType::CURRENT_SELECTOR, QString(), 0, info);
        EXPECT_EQ(state(), QStringLiteral("0"));
        EXPECT_EQ(picker()->stepButton()->isEnabled(), row.step);
        EXPECT_EQ(picker()->voiceButton()->isEnabled(), row.voice);
        EXPECT_TRUE(picker()->selector()->target().isEmpty());
        EXPECT_FALSE(picker()->selector()->isSpinning());
    }
}

TEST_F(RandomSelection, BadInput) {
    room(Role::Teacher, true);
    struct Row {
        const char* name;
        bool closeFirst;
        SignalEventType code;
        std::function<RandomSelectionInfo*()> payload;
        const char* state;
        const char* logged;
    } rows[] = {
        {"100,000 names", false, SignalEventType::SELECTOR_BEGIN,
         [] { return selection(letters(100000)); }, "1", ""},
        {"empty and duplicate names", false, SignalEventType::SELECTOR_BEGIN,
         [] { return selection({"", "a", "a"}); }, "1", ""},
        {"a pick of nobody", false, SignalEventType::SELECTOR_STUDENT,
         [] { return selection({"a"}); }, "2", "random selection: the pick names nobody"},
        {"a pick on no list", false, SignalEventType::SELECTOR_STUDENT,
         [] { return selection({"a"}, QStringLiteral("s-7"), QStringLiteral("zz")); }, "2", ""},
        {"a pick before the begin", true, SignalEventType::SELECTOR_STUDENT,
         [] { return selection({"a"}, QStringLiteral("s-2"), QStringLiteral("a")); }, "2",
         "random selection: code 120 picks before the selection began"},
        {"a close without a picker", true, SignalEventType::SELECTOR_CLOSE_ACK,
         [] { return nullptr; }, "none", "random selection: code 121 closes no picker"},
        {"a begin without its record", false, SignalEventType::SELECTOR_BEGIN,
         [] { return nullptr; }, "none", "random selection: code 118 carries no record"},
        {"an empty list", false, SignalEventType::SELECTOR_BEGIN,
         [] { return selection({}); }, "1", "random selector: the name list is empty"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.closeFirst) CRandomSelectionManager::instance()->closeRandomSelection();
        const int loggedBefore = row.logged[0] ? m_log->count(QString::fromUtf8(row.logged)) : 0;
        const int before = freedCount(row.code);
        RandomSelectionInfo* payload = row.payload();
        const bool carried = payload != nullptr;
        inject(row.code, QString(), 0, payload);
        EXPECT_EQ(state(), QLatin1String(row.state));
        if (row.logged[0])
            EXPECT_EQ(m_log->count(QString::fromUtf8(row.logged)) - loggedBefore, 1);
        EXPECT_EQ(freedCount(row.code) - before, carried ? 1 : 0);
        if (picker() && picker()->selectionState() == 2 && !picker()->selectionInfo().selectorUser.userId.isEmpty()) {
            EXPECT_EQ(picker()->selector()->names().size(), 20);
            EXPECT_TRUE(picker()->selector()->names().contains(picker()->selector()->target()));
        }
        // Nobody or an unknown pick: no button comes on.
        EXPECT_FALSE(picker() && picker()->stepButton()->isEnabled());
        dropToasts();
    }
}

// One real-time case: a pick ends on its name in the middle row.
TEST_F(RandomSelection, APickStopsOnItsName) {
    room(Role::Student, false);
    inject(SignalEventType::SELECTOR_BEGIN, QString(), 0, selection(letters(7)));
    inject(SignalEventType::SELECTOR_STUDENT, QString(), 0,
           selection(letters(7), QStringLiteral("s-4"), QStringLiteral("n4")));
    ASSERT_TRUE(picker());
    QSignalSpy finished(picker()->selector(), &CRandomSelector::sigFinishedSelection);
    EXPECT_TRUE(finished.wait(KtVoTest::scaledMs(15000)));
    EXPECT_EQ(picker()->selector()->currentName(), QStringLiteral("n4"));
}
