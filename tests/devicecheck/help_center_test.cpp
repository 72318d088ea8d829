// The help centre's frame: the first page by role with its tracking, the
// moves between pages over every page signal (the mark, the online help
// page's flag, a new device run, the events), one sigClose per close
// request, and its place over the classroom window.
#include "helpcentertest.h"

#include "maskwidget.h"
#include "widgettest.h"

#include <QLabel>
#include <QSignalSpy>

namespace {

using namespace DeviceCheckTest;

class HelpCenterFrame : public HelpCenterFixture {};

// A student starts on the questions with the silent check running and no device run; a teacher or
// tutor starts on the device page with run 1 and no silent check.
TEST_F(HelpCenterFrame, TheFirstPageByRole) {
    struct Row {
        Role role;
        bool questionsFirst;
        QStringList events;
    } rows[] = {
        {Role::Student, true, {"rhct", "rcpb"}},
        {Role::Teacher, false, {"dts"}},
        {Role::Tutor, false, {"dts"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(roleName(row.role));
        setRole(row.role);
        // Drains what earlier rows have left, so that only the events of this opening are
        // compared.
        takeTrackEvents();
        FormHelpCenter* f = openFrame();
        EXPECT_EQ(f->size(), QSize(650, 502));
        EXPECT_TRUE(f->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_TRUE(f->testAttribute(Qt::WA_TranslucentBackground));
        FormCommonQuestion* questions = FrameAccess::commonQuestion(*f);
        FormDeviceInfo* info = FrameAccess::deviceInfo(*f);
        const QList<TrackEvent> events = takeTrackEvents();
        EXPECT_EQ(eventIds(events), row.events);
        // The detail is checked for each event, whichever page sent it.
        for (const TrackEvent& e : events) EXPECT_EQ(e.detail().event_large_type, "0090");
        if (row.questionsFirst) {
            EXPECT_EQ(FrameAccess::current(*f), questions);
            EXPECT_TRUE(HelpAccess::checkStarted(*questions));
            EXPECT_FALSE(HelpAccess::deviceError(*questions)->isVisibleTo(questions));
            EXPECT_EQ(HelpAccess::run(*info), 0u);
        } else {
            EXPECT_EQ(FrameAccess::current(*f), info);
            EXPECT_EQ(HelpAccess::run(*info), 1u);
            EXPECT_FALSE(HelpAccess::checkStarted(*questions));
        }
        // Only one of the two pages is checking, so the sum of both counts serves all roles: the
        // first verdict on either side ends the wait.
        EXPECT_TRUE(waitFor([&] { return HelpAccess::verdicts(*info).size() +
                                             HelpAccess::verdicts(*questions).size() > 0; },
                            scaled(5000)));
    }
}

// Emits the pages' signals directly, without their buttons, so that the frame's wiring is tested
// apart from the pages.
TEST_F(HelpCenterFrame, EachPageSignalMovesToItsPage) {
    // Closed is no page: it stands for rows where the frame must ask to be closed and stay on the
    // page it was on.
    enum Page { DeviceInfo, Questions, Online, Closed };
    struct Row {
        const char* name;
        std::function<void(FormHelpCenter&, bool)> fire;
        Page target;
        QStringList events;
    } rows[] = {
        {"info to online", [](FormHelpCenter& f, bool ok) {
             emit FrameAccess::deviceInfo(f)->sigGotoOnlineHelp(ok); }, Online, {}},
        {"info to questions", [](FormHelpCenter& f, bool ok) {
             emit FrameAccess::deviceInfo(f)->sigGotoCommonQuestion(ok); }, Questions, {"rcpb"}},
        {"info closes", [](FormHelpCenter& f, bool) {
             emit FrameAccess::deviceInfo(f)->sigClose(); }, Closed, {}},
        {"questions to info", [](FormHelpCenter& f, bool) {
             emit FrameAccess::commonQuestion(f)->sigGotoDeviceInfo(); }, DeviceInfo, {"dts"}},
        {"questions to online", [](FormHelpCenter& f, bool ok) {
             emit FrameAccess::commonQuestion(f)->sigGotoOnlineHelp(ok); }, Online, {}},
        {"questions close", [](FormHelpCenter& f, bool) {
             emit FrameAccess::commonQuestion(f)->sigClose(); }, Closed, {}},
        {"online to questions", [](FormHelpCenter& f, bool ok) {
             emit FrameAccess::onlineHelp(f)->sigGotoCommonQuestion(ok); }, Questions, {"rcpb"}},
        {"online closes", [](FormHelpCenter& f, bool) {
             emit FrameAccess::onlineHelp(f)->sigClose(); }, Closed, {}},
    };
    // A student's frame opens on the questions, so the rows that start from another page show that
    // the frame acts on the signal and not on the current page.
    setRole(Role::Student);
    for (const Row& row : rows) {
        // Each row runs with both flags. Rows whose signal carries none ignore it and must give
        // the same result twice.
        for (bool ok : {true, false}) {
            SCOPED_TRACE(std::string(row.name) + (ok ? " ok" : " not ok"));
            FormHelpCenter* f = openFrame();
            QSignalSpy closed(f, &FormHelpCenter::sigClose);
            FormDeviceInfo* info = FrameAccess::deviceInfo(*f);
            FormCommonQuestion* questions = FrameAccess::commonQuestion(*f);
            FormOnlineHelp* online = FrameAccess::onlineHelp(*f);
            QWidget* before = FrameAccess::current(*f);
            // The run count before the move: going to the device page has to add exactly one, and
            // going to the questions none.
            const quint64 runs = HelpAccess::run(*info);
            // The opposite flag first, so each row's own value shows.
            online->setDeviceOk(!ok);
            // The mark means the opposite of ok, so this also starts from the wrong state: for ok
            // = true the mark is on and the move has to turn it off.
            questions->setDeviceErrorVisible(ok);
            takeTrackEvents();
            row.fire(*f, ok);
            EXPECT_EQ(eventIds(takeTrackEvents()), row.events);
            switch (row.target) {
                case DeviceInfo:
                    EXPECT_EQ(FrameAccess::current(*f), info);
                    EXPECT_EQ(HelpAccess::run(*info), runs + 1);
                    break;
                case Questions:
                    EXPECT_EQ(FrameAccess::current(*f), questions);
                    EXPECT_EQ(HelpAccess::deviceError(*questions)->isVisibleTo(questions), !ok);
                    EXPECT_EQ(HelpAccess::run(*info), runs);
                    break;
                case Online:
                    EXPECT_EQ(FrameAccess::current(*f), online);
                    EXPECT_EQ(online->isDeviceOk(), ok);
                    break;
                case Closed:
                    EXPECT_EQ(FrameAccess::current(*f), before);
                    // The frame only passes the request on; hiding or deleting it is left to its
                    // owner.
                    EXPECT_TRUE(f->isVisible());
                    break;
            }
            // Checked for all rows, so a move between pages must not raise sigClose either.
            EXPECT_EQ(closed.size(), row.target == Closed ? 1 : 0);
        }
    }
}

// Back from online help with a failed device check: the mark shows; each
// return to the device info page is a fresh run.
TEST_F(HelpCenterFrame, TheButtonsWalkThePages) {
    setRole(Role::Student);
    FormHelpCenter* f = openFrame();
    FormDeviceInfo* info = FrameAccess::deviceInfo(*f);
    FormCommonQuestion* questions = FrameAccess::commonQuestion(*f);
    FormOnlineHelp* online = FrameAccess::onlineHelp(*f);
    // Finds a page's button by object name, because several pages use the same names, such as
    // "back_button" and "close_button".
    const auto button = [](QWidget* page, const char* name) {
        return page->findChild<QPushButton*>(QString::fromLatin1(name));
    };
    button(questions, "device_info")->click();
    EXPECT_EQ(FrameAccess::current(*f), info);
    EXPECT_EQ(HelpAccess::run(*info), 1u);
    // Stops the live measurements, so that the verdict fed in next isn't overwritten by one from
    // this machine.
    HelpAccess::holdStill(*info);
    info->getNetworkDelay(900);  // a failed verdict
    button(info, "back_button")->click();
    EXPECT_EQ(FrameAccess::current(*f), questions);
    EXPECT_TRUE(HelpAccess::deviceError(*questions)->isVisibleTo(questions));
    // Clears the mark left by the first return. If it shows again after online help, it can only
    // come from the false passed along with the move there.
    questions->setDeviceErrorVisible(false);
    emit info->sigGotoOnlineHelp(false);
    EXPECT_EQ(FrameAccess::current(*f), online);
    takeTrackEvents();
    button(online, "back_button")->click();
    EXPECT_EQ(eventIds(takeTrackEvents()), QStringList{"rcpb"});
    EXPECT_EQ(FrameAccess::current(*f), questions);
    EXPECT_TRUE(HelpAccess::deviceError(*questions)->isVisibleTo(questions));
    button(questions, "device_info")->click();
    // The second visit makes run 2; the trip through online help in between has started none.
    EXPECT_EQ(HelpAccess::run(*info), 2u);

    QSignalSpy closed(f, &FormHelpCenter::sigClose);
    // Two of these pages aren't the current one. click() works on an enabled button even when it
    // isn't visible, so each page's close button can be tried from here.
    for (QWidget* page : {static_cast<QWidget*>(info), static_cast<QWidget*>(questions),
                          static_cast<QWidget*>(online)})
        button(page, "close_button")->click();
    // One sigClose for each click, and none swallowed after the first.
    EXPECT_EQ(closed.size(), 3);
}

// On its first show the frame is centred over the window its mask covers;
// shown again it stays where it was put.
TEST_F(HelpCenterFrame, CentredOverTheClassroomOnItsFirstShow) {
    FormHelpCenter* f = openFrame();
    const QRect area(classroom->mapToGlobal(QPoint(0, 0)), classroom->size());
    EXPECT_EQ(f->geometry().center(), area.center());
    // The frame's parent is the mask, not the classroom window that it covers.
    auto* mask = qobject_cast<CMaskWidget*>(f->parentWidget());
    ASSERT_TRUE(mask);
    EXPECT_EQ(mask->contentWidget(), f);
    EXPECT_TRUE(mask->isVisible());
    f->hide();
    // Hiding the frame has to hide the mask too, or it would go on covering the classroom.
    EXPECT_FALSE(mask->isVisible());
    // Moved while hidden, so a second centring on show() would undo it and be seen.
    f->move(10, 10);
    f->show();
    EXPECT_EQ(f->pos(), QPoint(10, 10));
    // The mask goes with the frame.
    QPointer<CMaskWidget> gone(mask);
    // The mask is the parent, so deleting the frame doesn't remove it by Qt's ownership. Its own
    // deletion may come later, hence the wait.
    delete frame;
    EXPECT_TRUE(waitFor([&] { return gone.isNull(); }, scaled(2000)));
}

}  // namespace
