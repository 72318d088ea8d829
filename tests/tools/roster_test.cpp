// The muster roster: what each opening, filter, sort, class and page asks
// the server, how the form redraws from the replies, its rows, the version
// bubble and what it does with bad replies.
#include "toolstest.h"

#include "cmusterrostermanager.h"
#include "combolabel.h"
#include "commoncombobox.h"
#include "commonlabel.h"
#include "core/csocketcontrol.h"
#include "elidedlabel.h"
#include "musterrosteritem.h"
#include "session/ktvocore.h"
#include "sortindicatorlabel.h"
#include "tipswidget.h"
#include "widgettest.h"

#include <QApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <climits>
#include <functional>

using namespace ClassroomTest;
using namespace ToolsTest;

namespace {

using RosterWindow = CMusterRosterManager::Window;

// A plain good row: 5 exams submitted, 3 of them right, 7 coins. Tests that need a bad row
// overwrite single fields of it, so changing these numbers also changes what the mended rows are
// expected to show.
QJsonObject rosterRow(const char* name, bool online = true, const char* sign = "PUNCTUAL_SIGN_ON") {
    return {{"name", name},          {"online", online},   {"signOnState", sign},
            {"praiseCount", 2},      {"coinCount", 7},     {"examSubmitCount", 5},
            {"examCorrectCount", 3}, {"version", "2.3.0"}, {"shouldUpgradeVersion", false},
            {"ua", "QT_PC"}};
}

// Mixes the states by index: each third row from the first is offline and each second one is late.
// rosterRows(3) gives 学生1 offline and punctual, 学生2 online and late, 学生3 online and punctual.
QJsonArray rosterRows(int count) {
    QJsonArray rows;
    for (int i = 0; i < count; ++i)
        rows.append(rosterRow(QStringLiteral("学生%1").arg(i + 1).toUtf8().constData(), i % 3 != 0,
                              i % 2 ? "LATE_SIGN_ON" : "PUNCTUAL_SIGN_ON"));
    return rows;
}

// Keeps the order given, which is the order the class choice lists the tutors in after its own
// first entry.
QJsonArray tutors(std::initializer_list<std::pair<const char*, const char*>> list) {
    QJsonArray out;
    for (const auto& [id, name] : list)
        out.append(QJsonObject{{"userId", id}, {"name", QString::fromUtf8(name)}, {"avatar", ""}});
    return out;
}

// A roster reply: "success" and a page.
QJsonObject page(int students, int online, int signedIn, int exams, int total,
                 const QJsonArray& rows, const QJsonArray& tutorList = QJsonArray()) {
    // The counts are taken as passed and not worked out from the rows, so a reply can speak of 30
    // students and bring 2 rows, as one page of a longer list does.
    return {{"success", true},
            {"data", QJsonObject{{"stuCount", students},
                                 {"onlineStuCount", online},
                                 {"signOnCount", signedIn},
                                 {"examCount", exams},
                                 {"totalPage", total},
                                 {"studentStatises", rows},
                                 {"tutors", tutorList}}}};
}

// The body a request carries: empty texts as null, the online filter as a truth.
QJsonObject asked(int pageNum, const char* tutor = "", const char* online = "", const char* ua = "",
                  const char* sign = "", const char* sort = "") {
    // An unset filter stays in the body as a null instead of dropping out, and the tests compare
    // whole objects, so a request that leaves the key away fails. asked(1, "", "true") has
    // searchOnline true, pageNum 1 and null under the four other keys.
    const auto text = [](const char* v) { return *v ? QJsonValue(v) : QJsonValue(); };
    return {{"searchTutorId", text(tutor)},
            {"searchOnline", *online ? QJsonValue(QLatin1String(online) == "true") : QJsonValue()},
            {"searchUA", text(ua)},
            {"searchSignOnState", text(sign)},
            {"sortType", text(sort)},
            {"pageNum", pageNum}};
}

QString labelText(QWidget* root, const char* name) {
    auto* label = root->findChild<QLabel*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

// Joins text and data into one string per entry, so a single list comparison checks names, tutor
// ids and order together. The entry for all classes has empty data and reads "全部班级=".
QStringList classEntries(CCommonComboBox* box) {
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i) + QLatin1Char('=') + box->itemData(i).toString();
    return out;
}

// Opens the roster through the classroom window and follows it by counting replies on the facade.
// The count belongs to the test and not to one roster window, so it runs on when a roster is
// closed and another opened; tests wait for a running total and never for "one more" without first
// reading the count.
class MusterRoster : public ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        // Counted after the form's own slot: both are queued from the signalling thread.
        m_replies = 0;
    }
    void TearDown() override {
        // The manager is a shared instance, so a roster left open here would be met by the next
        // test.
        CMusterRosterManager::instance()->closeMusterRoster();
        ToolsFixture::TearDown();
    }
    static RosterWindow* roster() { return CMusterRosterManager::instance()->window(); }
    // Opened as the tool panel's roster button does, once the server answers
    // every roster request with `reply`.
    RosterWindow* open(const QJsonObject& reply, const char* event = "muster_roster_list") {
        // The answer is scripted before the roster is shown, because showing it sends the first
        // request at once.
        answer(reply, event);
        window()->showMusterRoster(true);
        RosterWindow* w = roster();
        EXPECT_NE(w, nullptr);
        // Connected once per test: a second connection on reopening would count each reply twice.
        // The context object belongs to the fixture, so the connection ends before the captured
        // pointer goes stale.
        if (w && !m_counting) {
            QObject::connect(CSocketControl::instance(), &CSocketControl::sigGetMusterRosterDetail,
                             &m_context, [this] { ++m_replies; });
            m_counting = true;
        }
        return w;
    }
    void answer(const QJsonObject& reply, const char* event = "muster_roster_list") {
        // The server takes the acknowledgement's arguments as an array, hence the one-element
        // array around the reply. The event name is pasted into the command unescaped and must be
        // free of quotes and backslashes.
        const QString args =
            QString::fromUtf8(QJsonDocument(QJsonArray{reply}).toJson(QJsonDocument::Compact));
        ASSERT_TRUE(server.command(std::string(R"({"cmd":"ack","event":")") + event +
                                   R"(","args":)" + args.toStdString() + "}"));
    }
    // Waits until the form has drawn `n` replies in all.
    bool replied(int n) {
        // `n` is a total since SetUp. To wait for the reply to one action, read m_replies before
        // it and ask for that value plus one; reading it afterwards could already include the
        // reply.
        return KtVoTest::waitFor([&] { return m_replies >= n; }, 5000);
    }
    // Both variants of the request.
    QList<Sent> rosterSent(size_t mark) {
        QList<Sent> out;
        // Matches by ending, since "imitation_muster_roster_list" also ends in
        // "muster_roster_list". A test that cares which variant went out has to compare the name
        // itself.
        for (const Sent& s : sentSince(mark, QString()))
            if (s.name.endsWith(QLatin1String("muster_roster_list"))) out.append(s);
        return out;
    }
    // Chooses the entry with `value` in the menu as a user does.
    static void choose(CComboLabel* menu, const QString& value) {
        bool found = false;
        // Armed before the menu opens, because onShowSelectMenu is expected to hold this function
        // until the menu closes; the timer then fires inside the menu's own event loop. The lambda
        // refers to locals of this function and depends on that same blocking.
        QTimer::singleShot(0, menu, [&] {
            auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!open) return;
            for (QAction* a : open->actions())
                if (a->property("value").toString() == value) {
                    found = true;
                    // Marks the entry as the current one, so that the Return key below picks it
                    // through the menu's own key handling and the form sees an ordinary choice.
                    open->setActiveAction(a);
                }
            // With no such entry the menu is closed by hand; otherwise it would stay open and the
            // test would hang instead of failing on the check below.
            if (found)
                QTest::keyClick(open, Qt::Key_Return);
            else
                open->close();
        });
        menu->onShowSelectMenu(true);
        EXPECT_TRUE(found) << value.toStdString();
    }
    static CComboLabel* menu(RosterWindow* w, const char* name) {
        return w->findChild<CComboLabel*>(QString::fromLatin1(name));
    }
    static CSortIndicatorLabel* sort(RosterWindow* w, const char* name) {
        return w->findChild<CSortIndicatorLabel*>(QString::fromLatin1(name));
    }

    QObject m_context;
    bool m_counting = false;
    int m_replies = 0;
};

}  // namespace

TEST_F(MusterRoster, PureRules) {
    // The limit a 678 x 456 window gets over the classroom window.
    struct LimitRow {
        // The limit lets the window hang out of the area at the left, right and bottom until 100
        // pixels remain, but not over the top. For the first row: 678 - 100 = 578, so x is 0 - 578
        // and the width 1366 + 2 * 578 = 2522; the height is 768 + (456 - 100) = 1124.
        QRect area;
        QRect limit;
    } limits[] = {
        {QRect(0, 0, 1366, 768), QRect(-578, 0, 2522, 1124)},
        {QRect(100, 50, 1000, 600), QRect(-478, 50, 2156, 956)},
    };
    for (const LimitRow& r : limits)
        EXPECT_EQ(CMusterRosterManager::limitRect(r.area, QSize(678, 456)), r.limit);

    // Two odd inputs are covered too: no pages at all offers neither direction, and a current page
    // beyond the total, 5 of 3, still offers the way back but not the way on.
    struct PageRow {
        int current, total;
        bool prev, next;
    } pages[] = {{1, 1, false, false}, {1, 0, false, false}, {1, 3, false, true},
                 {2, 3, true, true},   {3, 3, true, false},  {2, 2, true, false},
                 {1, 2, false, true},  {5, 3, true, false}};
    makeWindow(Role::Teacher, Lesson::Small, false);
    FormMusterRoster form;
    for (const PageRow& r : pages) {
        SCOPED_TRACE(testing::Message() << r.current << "/" << r.total);
        form.setCurrentPage(r.current);
        form.setTotalPage(r.total);
        EXPECT_EQ(form.hasPrevPage(), r.prev);
        EXPECT_EQ(form.hasNextPage(), r.next);
    }

    // The lookup ignores case, as "qt_pc" and "applet" show, and a device without a text of its
    // own, like an empty one, gives "--".
    struct DeviceRow {
        const char* ua;
        const char* shown;
    } devices[] = {{"QT_PC", "windows电脑"},
                   {"qt_pc", "windows电脑"},
                   {"QT_MAC", "mac电脑"},
                   {"ANDROID", "安卓手机"},
                   {"IOS", "iOS手机"},
                   {"ANDROID_PAD", "安卓pad"},
                   {"IPAD", "ipad"},
                   {"applet", "小程序"},
                   {"ANDROID_HD", "安卓HD"},
                   {"IOS_HD", "iOS HD"},
                   {"WEB", "--"},
                   {"", "--"}};
    for (const DeviceRow& r : devices)
        EXPECT_EQ(MusterRosterItem::deviceText(QString::fromLatin1(r.ua)),
                  QString::fromUtf8(r.shown))
            << r.ua;

    // Case does not matter here either. An unknown or empty state falls back to the same words as
    // NO_SIGN_ON but without the grey font tag, so the two can be told apart.
    struct SignRow {
        const char* state;
        const char* shown;
    } signs[] = {{"NO_SIGN_ON", "<font color=#686868>未签到</font>"},
                 {"punctual_sign_on", "签到-准时"},
                 {"LATE_SIGN_ON", "签到-<font color=#FF9B1A>迟到</font>"},
                 {"Late_Sign_On", "签到-<font color=#FF9B1A>迟到</font>"},
                 {"SIGNED", "未签到"},
                 {"", "未签到"}};
    for (const SignRow& r : signs)
        EXPECT_EQ(MusterRosterItem::signStateText(QString::fromLatin1(r.state)),
                  QString::fromUtf8(r.shown))
            << r.state;
}

// What reaches the server, one table: each row opens a new roster and acts.
TEST_F(MusterRoster, RequestsCarryPageFiltersAndSort) {
    // Three pages keep the next button usable after each reply, and two tutors give the class
    // choice entries 1 and 2 for the rows below to pick.
    const QJsonObject threePages =
        page(30, 12, 20, 8, 3, rosterRows(2), tutors({{"tu-7", "王老师"}, {"tu-8", "李老师"}}));
    struct Row {
        const char* name;
        std::function<void(RosterWindow*)> act;
        QJsonObject body;  // of the last request
        int requests;      // sent by the act (the opening's not counted)
    } rows[] = {
        {"opening", [](RosterWindow*) {}, asked(1), 0},
        {"online", [](RosterWindow* w) { choose(menu(w, "header_student"), "true"); },
         asked(1, "", "true"), 1},
        {"online, then any",
         [](RosterWindow* w) {
             choose(menu(w, "header_student"), "true");
             // The empty value takes the filter off again: searchOnline goes back to null and not
             // to false, which would ask for the offline students.
             choose(menu(w, "header_student"), "");
         },
         asked(1), 2},
        {"offline", [](RosterWindow* w) { choose(menu(w, "header_student"), "false"); },
         asked(1, "", "false"), 1},
        {"device", [](RosterWindow* w) { choose(menu(w, "header_device"), "IPAD"); },
         asked(1, "", "", "IPAD"), 1},
        {"sign-in", [](RosterWindow* w) { choose(menu(w, "signed_status"), "LATE_SIGN_ON"); },
         asked(1, "", "", "", "LATE_SIGN_ON"), 1},
        {"coins ascending turns the praise sort off",
         [](RosterWindow* w) {
             // The request has room for one sort only, so the coin sort must replace the praise
             // sort. Both clicks ask the server, hence two requests, and the last one names the
             // coins alone.
             sort(w, "praised_num")->descendButton()->click();
             sort(w, "star_bean")->ascendButton()->click();
             EXPECT_FALSE(sort(w, "praised_num")->isActive());
             EXPECT_TRUE(sort(w, "star_bean")->isActive());
         },
         asked(1, "", "", "", "", "COIN_COUNT_ASC"), 2},
        {"coins ascending, then off",
         [](RosterWindow* w) {
             sort(w, "star_bean")->ascendButton()->click();
             // A second click on the arrow already active turns the sort off, and that too is a
             // request, now with a null sortType.
             sort(w, "star_bean")->ascendButton()->click();
         },
         asked(1), 2},
        {"coins descending",
         [](RosterWindow* w) { sort(w, "star_bean")->descendButton()->click(); },
         asked(1, "", "", "", "", "COIN_COUNT_DESC"), 1},
        {"praise ascending",
         [](RosterWindow* w) { sort(w, "praised_num")->ascendButton()->click(); },
         asked(1, "", "", "", "", "PRAISE_COUNT_ASC"), 1},
        {"next page keeps the filters",
         [](RosterWindow* w) {
             choose(menu(w, "signed_status"), "NO_SIGN_ON");
             // Turning the page must send the chosen sign-in filter again along with page 2; a
             // body with the page alone would list other students than page 1 did.
             button(w, "next_page_button")->click();
         },
         asked(2, "", "", "", "NO_SIGN_ON"), 2},
        {"clear: page 1 only, the menus back on their first entry",
         [](RosterWindow* w) {
             choose(menu(w, "header_student"), "true");
             sort(w, "praised_num")->ascendButton()->click();
             button(w, "next_page_button")->click();
             // The fourth request: filter, sort, page and clear each send one. The checks after it
             // run before its reply is handled, so the class choice is seen empty here; the reply
             // fills it again.
             button(w, "clear_button")->click();
             for (CComboLabel* m : w->headerMenus()) EXPECT_TRUE(m->currentText().isEmpty());
             EXPECT_FALSE(sort(w, "praised_num")->isActive());
             EXPECT_EQ(w->classComboBox()->count(), 0);
         },
         asked(1), 4},
        {"a class keeps the stored filters",
         [](RosterWindow* w) {
             choose(menu(w, "header_student"), "true");
             // Entry 1 is the first tutor, tu-7, as entry 0 stands for all classes. This works
             // only once the opening reply has filled the choice, which the loop waits for before
             // it acts.
             w->classComboBox()->setCurrentIndex(1);
         },
         asked(1, "tu-7", "true"), 2},
        {"all classes again",
         [](RosterWindow* w) {
             // The choice starts on entry 0, and setting the index it already has changes nothing,
             // so the row goes through entry 2 first to make the return to 0 a real change.
             w->classComboBox()->setCurrentIndex(2);
             w->classComboBox()->setCurrentIndex(0);
         },
         asked(1), 2},
    };
    connectedWindow();
    // Every request gets its reply: each row waits for all of its own, so a
    // late one never stands in for the next row's.
    int replies = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // A closed roster takes its filters, sort and page with it, so no row starts from what the
        // one before it chose.
        CMusterRosterManager::instance()->closeMusterRoster();
        const size_t mark = serverMark();
        RosterWindow* w = open(threePages);
        ASSERT_TRUE(w);
        ASSERT_TRUE(replied(++replies));
        // Taken after the opening's reply has come, so the opening request lies before this mark
        // and what follows it was sent by the row's own act.
        const size_t acted = serverMark();
        r.act(w);
        replies += r.requests;
        // Counts from the mark before the opening and so also holds the act's requests; only the
        // first of them is the opening.
        const QList<Sent> opening = rosterSent(mark);
        ASSERT_FALSE(opening.isEmpty());
        EXPECT_EQ(opening.first().name, QStringLiteral("muster_roster_list"));
        EXPECT_EQ(opening.first().body, asked(1));
        const QList<Sent> sent = rosterSent(acted);
        ASSERT_EQ(sent.size(), r.requests);
        // The row without an act sends nothing of its own and is judged by the opening request
        // instead.
        const QJsonObject last = sent.isEmpty() ? opening.first().body : sent.last().body;
        EXPECT_EQ(last, r.body) << QJsonDocument(last).toJson().toStdString();
        ASSERT_TRUE(replied(replies));
    }

    // Shown again while open (the classroom closes it first): a fresh first
    // page, asked for at once, centred over the classroom window.
    {
        RosterWindow* w = roster();
        // Sets a filter that the second showing has to drop. Its reply is awaited before the mark,
        // so neither request nor reply gets mixed up with those of the showing.
        choose(menu(w, "header_device"), "IPAD");
        ASSERT_TRUE(replied(++replies));
        const size_t mark = serverMark();
        CMusterRosterManager::instance()->showMusterRoster(QRect(100, 50, 1000, 600), window());
        EXPECT_EQ(roster(), w);
        // The old rows go at once and not when the new reply arrives, so a slow server does not
        // leave the former list standing.
        EXPECT_EQ(w->rosterList()->count(), 0);
        EXPECT_TRUE(menu(w, "header_device")->currentText().isEmpty());
        // 100 + (1000 - 678) / 2 = 261 and 50 + (600 - 456) / 2 = 122. The area passed in decides
        // the place, not the window given as the second argument.
        EXPECT_EQ(w->pos(), QPoint(100 + (1000 - 678) / 2, 50 + (600 - 456) / 2));
        const QList<Sent> sent = rosterSent(mark);
        ASSERT_EQ(sent.size(), 1);
        EXPECT_EQ(sent[0].body, asked(1));
        ASSERT_TRUE(replied(++replies));
    }

    // The page buttons ask only while there is a page to go to.
    CMusterRosterManager::instance()->closeMusterRoster();
    RosterWindow* w = open(threePages);
    ASSERT_TRUE(replied(++replies));
    size_t mark = serverMark();
    button(w, "prev_page_button")->click();  // disabled on page 1
    // A click on a disabled button is dropped by Qt before it reaches the form, so the method is
    // also called directly to test the form's own guard.
    w->gotoPrevPage();
    EXPECT_TRUE(rosterSent(mark).isEmpty());
    for (int n = 2; n <= 3; ++n) {
        const int before = m_replies;
        button(w, "next_page_button")->click();
        // One reply at a time, so that each click meets a form that has drawn the page before.
        ASSERT_TRUE(replied(before + 1));
    }
    EXPECT_EQ(labelText(w, "muster_page"), QStringLiteral("第 3/3 页"));
    mark = serverMark();
    button(w, "next_page_button")->click();
    // The same two ways in at the other end: on page 3 of 3 neither the button nor the direct call
    // may send anything or move the page.
    w->gotoNextPage();
    EXPECT_TRUE(rosterSent(mark).isEmpty());
    EXPECT_EQ(w->currentPage(), 3);
}

// A new roster opens in the middle of the classroom window, as a desktop
// places a new tool window over its owner; without a window manager it
// would sit at the screen's corner over the title bar.
TEST_F(MusterRoster, ANewRosterOpensCentredOverTheClassroom) {
    connectedWindow();
    RosterWindow* w = open(page(3, 3, 2, 0, 1, rosterRows(3), tutors({{"tu-7", "王老师"}})));
    ASSERT_NE(w, nullptr);
    // The expected place is worked out in screen coordinates, since the roster's position is one
    // of a window of its own.
    const QRect classroom(window()->mapToGlobal(QPoint(0, 0)), window()->size());
    // Checked before the reply is awaited: the place is settled when the roster opens and does not
    // depend on its content.
    EXPECT_EQ(w->pos(), classroom.topLeft() + QPoint((classroom.width() - 678) / 2,
                                                     (classroom.height() - 456) / 2));
    ASSERT_TRUE(replied(1));
}

TEST_F(MusterRoster, AnAiTutorAsksTheAiVariantWithoutATutor) {
    // Makes the logged-in user the lesson's only tutor before the window is built, as the roster's
    // view of its user depends on the session's data.
    beforeWindow = [] {
        KtUserInfo self = CKtVoCore::instance()->m_loginInfo.selfUser;
        CKtVoCore::instance()->m_courseInfo.tutors = {self};
    };
    connectedWindow(Role::Tutor, Lesson::Ai);
    // A precondition, not the subject: should the session stop counting this user as an AI tutor,
    // the test fails here and not with a puzzling timeout below.
    ASSERT_TRUE(CKtVoCore::instance()->isAiTutor());
    const size_t mark = serverMark();
    // Only the AI variant is scripted, so a form that asked the ordinary one would not get this
    // reply.
    RosterWindow* w = open(page(4, 1, 1, 0, 1, rosterRows(4)), "imitation_muster_roster_list");
    ASSERT_TRUE(replied(1));
    const QList<Sent> sent = rosterSent(mark);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].name, QStringLiteral("imitation_muster_roster_list"));
    // The key has to be absent and not merely null, which is how the ordinary request leaves it
    // unset; the expected body below therefore has it removed.
    EXPECT_FALSE(sent[0].body.contains(QStringLiteral("searchTutorId")));
    QJsonObject expected = asked(1);
    expected.remove(QStringLiteral("searchTutorId"));
    EXPECT_EQ(sent[0].body, expected);
    EXPECT_EQ(w->rosterList()->count(), 4);
}

TEST_F(MusterRoster, RepliesRedrawTheForm) {
    connectedWindow();
    RosterWindow* w = open(
        page(30, 12, 20, 8, 3, rosterRows(2), tutors({{"tu-7", "王老师"}, {"tu-8", "李老师"}})));
    ASSERT_TRUE(replied(1));
    EXPECT_EQ(labelText(w, "online_label"), QStringLiteral("在线人数: "));
    EXPECT_EQ(labelText(w, "signed_label"), QStringLiteral("已签到: "));
    EXPECT_EQ(labelText(w, "online_num"), QStringLiteral("12"));
    EXPECT_EQ(labelText(w, "online_count"), QStringLiteral("/30"));
    EXPECT_EQ(labelText(w, "singed_num"), QStringLiteral("20"));
    EXPECT_EQ(labelText(w, "singed_count"), QStringLiteral("/30"));
    EXPECT_EQ(w->rosterList()->count(), 2);
    // The entry for all classes comes from the form and not from the reply, which brings only the
    // two tutors.
    const QStringList filled = {QStringLiteral("全部班级="), QStringLiteral("王老师=tu-7"),
                                QStringLiteral("李老师=tu-8")};
    EXPECT_EQ(classEntries(w->classComboBox()), filled);
    // Asks for the hidden flag rather than for visibility, which would also depend on whether the
    // parents are shown.
    EXPECT_FALSE(w->classComboBox()->isHidden());
    EXPECT_TRUE(w->tutorNameLabel()->isHidden());

    // The rows build on each other and must keep their order: clear goes to page 1, the next two
    // clicks to pages 2 and 3, and clear back to 1. The last row shows that a total of 0 still
    // reads as one page.
    struct Row {
        const char* name;
        QJsonObject reply;
        std::function<void()> ask;
        const char* pageText;
        bool prev, next;
        int rows;
    } rows[] = {
        {"three pages, on page 1", page(30, 12, 20, 8, 3, rosterRows(3)),
         [&] { button(w, "clear_button")->click(); }, "第 1/3 页", false, true, 3},
        {"page 2", page(30, 12, 20, 8, 3, rosterRows(3)),
         [&] { button(w, "next_page_button")->click(); }, "第 2/3 页", true, true, 3},
        {"page 3", page(30, 12, 20, 8, 3, rosterRows(1)),
         [&] { button(w, "next_page_button")->click(); }, "第 3/3 页", true, false, 1},
        {"one page", page(5, 5, 5, 0, 1, rosterRows(5)),
         [&] { button(w, "clear_button")->click(); }, "第 1/1 页", false, false, 5},
        {"no pages", page(0, 0, 0, 0, 0, QJsonArray()), [&] { button(w, "clear_button")->click(); },
         "第 1/1 页", false, false, 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        // Replaces the scripted answer before the row asks; the other way round the request could
        // be met with the former row's reply.
        answer(r.reply);
        const int before = m_replies;
        r.ask();
        ASSERT_TRUE(replied(before + 1));
        EXPECT_EQ(labelText(w, "muster_page"), QString::fromUtf8(r.pageText));
        EXPECT_EQ(button(w, "prev_page_button")->isEnabled(), r.prev);
        EXPECT_EQ(button(w, "next_page_button")->isEnabled(), r.next);
        EXPECT_EQ(w->rosterList()->count(), r.rows);
    }

    // The class choice is filled once, and again after the clear button.
    answer(page(30, 12, 20, 8, 3, rosterRows(2), tutors({{"tu-9", "赵老师"}})));
    int before = m_replies;
    button(w, "clear_button")->click();
    ASSERT_TRUE(replied(before + 1));
    const QStringList refilled = {QStringLiteral("全部班级="), QStringLiteral("赵老师=tu-9")};
    EXPECT_EQ(classEntries(w->classComboBox()), refilled);
    before = m_replies;
    // Page 2 now brings another tutor, yet the choice must keep tu-9: turning pages does not
    // refill it. The clear further down gets this same answer and has to take tu-1 over.
    answer(page(30, 12, 20, 8, 3, rosterRows(2), tutors({{"tu-1", "钱老师"}})));
    button(w, "next_page_button")->click();
    ASSERT_TRUE(replied(before + 1));
    EXPECT_EQ(classEntries(w->classComboBox()), refilled);
    before = m_replies;
    button(w, "clear_button")->click();
    ASSERT_TRUE(replied(before + 1));
    const QStringList again = {QStringLiteral("全部班级="), QStringLiteral("钱老师=tu-1")};
    EXPECT_EQ(classEntries(w->classComboBox()), again);

    // A failed reply changes nothing.
    const QString pageText = labelText(w, "muster_page");
    const int shownRows = w->rosterList()->count();
    answer(QJsonObject{{"success", false}, {"msg", "roster refused"}});
    const size_t mark = serverMark();
    button(w, "next_page_button")->click();
    // Waits for the server's message in the log and not for the reply count, as this test does not
    // rely on a refused reply being announced like a good one.
    ASSERT_TRUE(
        KtVoTest::waitFor([&] { return m_log->contains(QStringLiteral("roster refused")); }, 5000));
    // Proving that nothing changed takes a moment of running events, or a late redraw or repeated
    // request would slip past the checks.
    pump(KtVoTest::scaledMs(100));
    EXPECT_EQ(rosterSent(mark).size(), 1);
    // Still the page shown before the click, although page 2 was asked for: the label follows
    // accepted replies and not the click.
    EXPECT_EQ(labelText(w, "muster_page"), pageText);
    EXPECT_EQ(labelText(w, "online_num"), QStringLiteral("12"));
    EXPECT_EQ(w->rosterList()->count(), shownRows);
    EXPECT_EQ(classEntries(w->classComboBox()), again);
}

TEST_F(MusterRoster, ATutorOfTheLessonSeesTheOwnClass) {
    beforeWindow = [] {
        KtUserInfo self = CKtVoCore::instance()->m_loginInfo.selfUser;
        CKtVoCore::instance()->m_courseInfo.tutors = {self};
    };
    connectedWindow(Role::Tutor);
    ASSERT_TRUE(CKtVoCore::instance()->isTutor());
    const size_t mark = serverMark();
    // The reply names one tutor, but for a tutor's own roster it must not turn into a class
    // choice: the choice stays hidden and empty and the name stands in a label.
    RosterWindow* w = open(page(10, 4, 6, 2, 1, rosterRows(3), tutors({{"tu-1", "self"}})));
    ASSERT_TRUE(replied(1));
    EXPECT_EQ(labelText(w, "online_label"), QStringLiteral("本班在线: "));
    EXPECT_EQ(labelText(w, "signed_label"), QStringLiteral("本班签到: "));
    EXPECT_TRUE(w->classComboBox()->isHidden());
    EXPECT_FALSE(w->tutorNameLabel()->isHidden());
    EXPECT_EQ(w->tutorNameLabel()->text(), QStringLiteral("self"));
    EXPECT_EQ(w->classComboBox()->count(), 0);
    const QList<Sent> sent = rosterSent(mark);
    ASSERT_EQ(sent.size(), 1);
    // No tutor id is sent even here; searchTutorId is null as in a teacher's opening request.
    EXPECT_EQ(sent[0].body, asked(1));
}

TEST_F(MusterRoster, RowsShowTheirStudent) {
    makeWindow(Role::Teacher, Lesson::Small, false);
    // Starts from an online student with a plain version and lets each row change only what it is
    // about, so a failing row points to one field.
    const auto row = [](std::function<void(StudentStatise&)> fill) {
        StudentStatise s;
        s.name = QStringLiteral("小明");
        s.online = true;
        s.version = QStringLiteral("2.3.0");
        fill(s);
        return s;
    };
    struct Row {
        const char* name;
        StudentStatise student;
        int exams;
        // Only the labels named here are checked; a row says nothing about the others.
        std::map<std::string, std::string> texts;  // label → text
    } rows[] = {
        {"unknown in capitals",
         row([](StudentStatise& s) { s.version = "X_UNKNOWN"; }),
         0,
         {{"version_label", "未知"}}},
        {"unknown in small letters",
         row([](StudentStatise& s) { s.version = "unknown"; }),
         0,
         {{"version_label", "unknown"}}},
        {"no version",
         row([](StudentStatise& s) { s.version.clear(); }),
         0,
         {{"version_label", "--"}}},
        {"5 of 8 submitted, 3 right",
         row([](StudentStatise& s) {
             // The item shows submitted against the lesson's total, 5/8, and works out the wrong
             // ones itself as 5 - 3 = 2; no field of the student carries that number.
             s.examSubmitCount = 5;
             s.examCorrectCount = 3;
             s.coinCount = 12;
             s.praiseCount = 4;
         }),
         8,
         {{"answer_num", "5/8"},
          {"right_num", "3"},
          {"error_num", "2"},
          {"star_beans", "12"},
          {"praised_num", "4"}}},
        {"late",
         row([](StudentStatise& s) { s.signOnState = "late_sign_on"; }),
         0,
         {{"signed_label", "签到-<font color=#FF9B1A>迟到</font>"}}},
        {"an unknown device",
         row([](StudentStatise& s) { s.ua = "TV"; }),
         0,
         {{"device_type_label", "--"}}},
        {"an iPad",
         row([](StudentStatise& s) { s.ua = "ipad"; }),
         0,
         {{"device_type_label", "ipad"}}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        MusterRosterItem item(r.exams, r.student);
        for (const auto& [label, text] : r.texts)
            EXPECT_EQ(labelText(&item, label.c_str()), QString::fromStdString(text)) << label;
        // None of these students needs an upgrade. The item is never shown, so visibility would be
        // false in any case; the hidden flag tells whether the item hid the mark itself.
        EXPECT_TRUE(item.findChild<QLabel*>(QStringLiteral("version_tip_label"))->isHidden());
    }

    // The upgrade mark and the status dot, by their pixels.
    QWidget host;
    host.setStyleSheet(QStringLiteral("background:rgb(69, 69, 69);"));
    host.resize(640, 35);
    StudentStatise old = row([](StudentStatise& s) { s.shouldUpgradeVersion = true; });
    // Owned by its parent `host`, which deletes it at the end of the test.
    auto* online = new MusterRosterItem(0, old, &host);
    online->setGeometry(0, 0, 640, 35);
    host.show();
    auto* tip = online->findChild<QLabel*>(QStringLiteral("version_tip_label"));
    ASSERT_FALSE(tip->isHidden());
    EXPECT_EQ(tip->text(), QStringLiteral("旧"));
    const QImage tipImage = tip->grab().toImage();
    // A few pixels are enough: the mark is a small glyph with thin, smoothed strokes, and only
    // some of them reach the full red.
    EXPECT_GT(WidgetTest::pixelsNear(tipImage, tipImage.rect(), QColor(0xCC, 0x4A, 0x4C), 40), 3);
    // The offline grey differs from the host's 69 by 35 in each channel, well beyond the tolerance
    // of 12 used below, so the background cannot pass for the dot.
    const struct {
        bool online;
        QColor dot;
    } dots[] = {{true, QColor(67, 181, 113)}, {false, QColor(104, 104, 104)}};
    for (const auto& d : dots) {
        StudentStatise s = row([&](StudentStatise& x) { x.online = d.online; });
        // Lives on the stack under a parent declared earlier, so it is destroyed first and leaves
        // the parent's child list by itself; the parent never deletes it.
        MusterRosterItem item(0, s, &host);
        item.setGeometry(0, 0, 640, 35);
        // A child added to a parent already on screen stays hidden until it is shown itself.
        item.show();
        auto* status = item.findChild<QLabel*>(QStringLiteral("status_label"));
        const QImage image = status->grab().toImage();
        EXPECT_EQ(status->size(), QSize(6, 6));
        // More than 10 of the label's 36 pixels must match, which leaves room for the corners and
        // the smoothed edge of a round dot.
        EXPECT_GT(WidgetTest::pixelsNear(image, image.rect(), d.dot, 12), 10) << d.online;
    }
}

TEST_F(MusterRoster, VersionBubbleAndTracking) {
    connectedWindow();
    RosterWindow* w = open(page(30, 12, 20, 8, 3, rosterRows(2)));
    ASSERT_TRUE(replied(1));
    auto* mark = w->findChild<CCommonLabel*>(QStringLiteral("version_tip"));
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(w->versionTip(), nullptr);
    // Sent by hand, so the test does not depend on where the real mouse pointer is.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(mark, &enter);
    EXPECT_EQ(w->versionTip(), nullptr);  // shown a turn later
    ASSERT_TRUE(KtVoTest::waitFor([&] { return w->versionTip() != nullptr; }, 2000));
    CTipsWidget* bubble = w->versionTip();
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_EQ(bubble->textLabel()->text(),
              QStringLiteral(
                  "学生版本显示「旧」，则表示当前设备不\n是最新版本；如学生无法正常使用课堂功\n"
                  "能，可提醒学生更新客户端后再进入课堂"));
    const QPoint at = mark->mapToGlobal(QPoint(0, 0));
    // Centred over the mark with its lower edge on the mark's top. For a bubble 200 wide and a
    // mark 16 wide, the bubble starts 100 - 8 = 92 pixels left of the mark.
    EXPECT_EQ(bubble->pos(),
              at - QPoint(bubble->width() / 2 - mark->width() / 2, bubble->height()));
    // A plain pointer could not tell a deleted bubble from a hidden one; the QPointer turns null
    // only when the widget is destroyed.
    QPointer<CTipsWidget> gone = bubble;
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(mark, &leave);
    ASSERT_TRUE(KtVoTest::waitFor([&] { return gone.isNull(); }, 2000));
    EXPECT_EQ(w->versionTip(), nullptr);

    // Drops what opening the roster may have recorded, so the list below comes from these four
    // actions alone. It is compared whole and in order: three ids for four actions, and an extra
    // one fails as surely as a missing one.
    clearTracked();
    choose(menu(w, "header_student"), "true");
    choose(menu(w, "header_device"), "QT_MAC");
    choose(menu(w, "signed_status"), "NO_SIGN_ON");
    button(w, "clear_button")->click();
    const QStringList ids = trackedIds();
    EXPECT_EQ(ids, (QStringList{"hmcwinshxuline", "hmcwinshxusign", "hmcwinclepx"}));
    for (const Tracked& t : tracked()) EXPECT_EQ(t.kind, QStringLiteral("0090"));
}

// Bad replies, one table: one log line per mended field, the form shows what
// is left, and no request follows.
TEST_F(MusterRoster, BadRepliesAreLoggedAndMended) {
    connectedWindow();
    RosterWindow* w = open(page(30, 12, 20, 8, 3, rosterRows(2)));
    ASSERT_TRUE(replied(1));
    // Each row starts from a good reply and spoils only what it names. The object read out is a
    // copy, so the changed data has to be put back into the reply.
    const auto withData = [](std::function<void(QJsonObject&)> change) {
        QJsonObject reply = page(30, 12, 20, 8, 3, rosterRows(2));
        QJsonObject data = reply.value("data").toObject();
        change(data);
        reply.insert("data", data);
        return reply;
    };
    // Both faults sit in one row: -5 coins must become 0, and 9 right of the 5 submitted must come
    // down to 5, which leaves 0 wrong.
    QJsonObject badRow = rosterRow("负数");
    badRow.insert("coinCount", -5);
    badRow.insert("examCorrectCount", 9);
    // Two places complain, and each has its own list: `logged` holds values the roster mends,
    // `readerNamed` the fields that were missing or mistyped when the reply was read. A mistyped
    // field can end up in both, once under its name and once for the 0 it turned into.
    struct Row {
        const char* name;
        QJsonObject reply;
        QStringList logged;  // fields named
        const char* onlineCount;
        const char* pageText;
        int rows;
        std::function<void()> more;
        QStringList readerNamed;  // fields the signalling reader names: missing or mistyped
    } rows[] = {
        {"negative counts",
         withData([](QJsonObject& d) {
             // The page total is held to at least 1 and at most one page per student. With the
             // count mended to 0, the otherwise good 3 pages become 1 and earn a log line of their
             // own; in the row with 2^31-1 pages, 30 students bring the total down to 30.
             d.insert("stuCount", -3);
             d.insert("onlineStuCount", -1);
         }),
         {"field stuCount has a bad value -3", "field onlineStuCount has a bad value -1",
          "field totalPage has a bad value 3"},
         "/0",
         "第 1/1 页",
         2,
         {},
         {}},
        {"no pages",
         withData([](QJsonObject& d) { d.insert("totalPage", 0); }),
         {"field totalPage has a bad value 0"},
         "/30",
         "第 1/1 页",
         2,
         {},
         {}},
        {"2^31-1 pages",
         withData([](QJsonObject& d) { d.insert("totalPage", INT_MAX); }),
         {"field totalPage has a bad value 2147483647"},
         "/30",
         "第 1/30 页",
         2,
         {},
         {}},
        {"more rows than a page holds",
         withData([](QJsonObject& d) {
             // Raised to 300 so that the student count fits a list this long and only the number
             // of rows is at fault.
             d.insert("stuCount", 300);
             // One row over the limit: 100 are kept, the last is dropped, and the log names the
             // number received, 101.
             d.insert("studentStatises", rosterRows(FormMusterRoster::kMaxRowsPerPage + 1));
         }),
         {"field studentStatises has a bad value 101"},
         "/300",
         "第 1/3 页",
         100,
         {},
         {}},
        {"missing keys",
         QJsonObject{{"success", true}, {"data", QJsonObject()}},
         {"field totalPage has a bad value 0"},
         "/0",
         "第 1/1 页",
         0,
         {},
         {"stuCount", "onlineStuCount", "signOnCount", "examCount", "totalPage", "studentStatises",
          "tutors"}},
        {"wrongly typed keys",
         withData([](QJsonObject& d) {
             // A number sent as text is not converted but read as 0. For the student count 0 is a
             // fair value and draws no second complaint; for the pages it is not, so totalPage
             // alone is also logged as mended.
             d.insert("stuCount", "30");
             d.insert("totalPage", "3");
             d.insert("studentStatises", QJsonObject{{"name", "x"}});
         }),
         {"field totalPage has a bad value 0"},
         "/0",
         "第 1/1 页",
         0,
         {},
         {"stuCount", "totalPage", "studentStatises"}},
        {"a row with a negative count and more right than submitted",
         withData([&](QJsonObject& d) { d.insert("studentStatises", QJsonArray{badRow}); }),
         {"field studentStatises.coinCount has a bad value -5",
          "field studentStatises.examCorrectCount has a bad value 9"},
         "/30",
         "第 1/3 页",
         1,
         [&] {
             // Looks into the widget drawn for the row, since the mended values are visible only
             // there.
             QWidget* item = w->rosterList()->itemWidget(w->rosterList()->item(0));
             EXPECT_EQ(labelText(item, "star_beans"), QStringLiteral("0"));
             EXPECT_EQ(labelText(item, "right_num"), QStringLiteral("5"));
             EXPECT_EQ(labelText(item, "error_num"), QStringLiteral("0"));
         },
         {}},
        {"no data at all",
         QJsonObject{{"success", true}},
         {"field totalPage has a bad value 0"},
         "/0",
         "第 1/1 页",
         0,
         {},
         {"data"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        answer(r.reply);
        const int before = m_replies;
        const size_t mark = serverMark();
        // Starts before the click and ends with the row, so it catches the complaints about this
        // reply and no others.
        KtVoTest::LogCapture log;
        button(w, "clear_button")->click();
        ASSERT_TRUE(replied(before + 1));
        // Gives a wrongly repeated request time to go out before the requests are counted.
        pump(KtVoTest::scaledMs(50));
        EXPECT_EQ(rosterSent(mark).size(), 1);  // the clear's own request only
        // The number of lines is checked as well as their text, so a complaint the row does not
        // expect fails too.
        EXPECT_EQ(log.count(QStringLiteral("muster roster reply")), r.logged.size())
            << log.text().toStdString();
        for (const QString& line : r.logged) EXPECT_TRUE(log.contains(line)) << line.toStdString();
        // The text searched for has to be spelled as the log prints it, "muter" included; a
        // different spelling here would find no lines.
        EXPECT_EQ(log.count(QStringLiteral("on_get_muter_roster_ack: field")), r.readerNamed.size());
        for (const QString& field : r.readerNamed)
            EXPECT_TRUE(log.contains(QStringLiteral("on_get_muter_roster_ack: field %1 ").arg(field)))
                << field.toStdString();
        EXPECT_EQ(labelText(w, "online_count"), QString::fromLatin1(r.onlineCount));
        EXPECT_EQ(labelText(w, "muster_page"), QString::fromUtf8(r.pageText));
        EXPECT_EQ(w->rosterList()->count(), r.rows);
        // Rows without further checks hold an empty function, and calling one would throw.
        if (r.more) r.more();
    }
}
