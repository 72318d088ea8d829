// The class rank list: tabs and requests by lesson kind and role, the
// replies by tab, the virtual rows, the pinned own row and the row contents.
#include "quiztest.h"

#include "cclasssortlistwidget.h"
#include "elidedlabel.h"
#include "session/ktvocore.h"
#include "studentheadwidget.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>

using namespace QuizTest;
using ClassroomTest::Lesson;
using ClassroomTest::Role;

namespace {

// Drives the class rank list directly and checks its tabs, the requests the server receives, the
// tracked ids, the rows and the background colour. Most tests set the session, build a list, hand
// it made-up ranks through updateRankInfo with a tab id, and then read child widgets by object
// name. Ranks count only when their tab id matches the current tab, which is 2 on a new list. The
// session, theme and commodities live in the shared CKtVoCore instance, so a test that alters the
// theme or commodities puts them back or clears them at its end.
enum class Kind { Big, Small, Other };

// Sets both fields each time, so nothing of the previous kind remains: Big gives classType 0 and
// courseMark 0, Small 2 and 2, Other 1 and 0.
void setKind(Kind kind) {
    CourseInfo& course = CKtVoCore::instance()->m_courseInfo;
    course.classType = kind == Kind::Big ? 0 : kind == Kind::Small ? 2 : 1;
    course.courseMark = kind == Kind::Small ? 2 : 0;
}

RankUserInfo entry(int rank, const QString& id, int coins = 0, int praises = 0) {
    RankUserInfo u;
    u.rankNo = rank;
    u.userId = id;
    u.userName = QStringLiteral("name-%1").arg(id);
    u.coinCount = coins;
    u.praisedCount = praises;
    return u;
}

// Ids run from "1" to n and equal the ranks. The own entry is made separately with rank 0, so it
// carries only the id and name, even when the same id is also in the list.
RankInfo ranks(int n, const QString& own) {
    RankInfo info;
    for (int i = 0; i < n; ++i) info.rankUsers.append(entry(i + 1, QString::number(i + 1)));
    info.rankUsersCount = n;
    info.myRankInfo = entry(0, own);
    return info;
}

// "text" of each visible tab button, a "*" after the checked one.
QStringList tabTexts(CClassSortListWidget* list) {
    QStringList out;
    auto* group = list->findChild<QButtonGroup*>();
    if (!group) return out;
    // isVisibleTo tells whether a button would show if the list did, so this also works for a list
    // that was never shown.
    for (QAbstractButton* b : group->buttons())
        if (b->isVisibleTo(list)) out << b->text() + (b->isChecked() ? "*" : "");
    return out;
}

// A missing label gives "?", which keeps it apart from a label whose text is empty, as the number
// label is on medal rows.
QString label(QWidget* row, const char* name) {
    auto* l = row->findChild<QLabel*>(QLatin1String(name));
    return l ? l->text() : QStringLiteral("?");
}

QScrollArea* area(CClassSortListWidget* list) {
    return list->findChild<QScrollArea*>(QStringLiteral("content_area"));
}

}  // namespace

class RankList : public QuizFixture {};

TEST_F(RankList, TabsAndRequestsByLessonAndRole) {
    struct Row {
        Role role;
        Kind kind;
        QStringList tabs;
        const char* event;  // the request resetTab sends
        const char* body;
        // the other tab clicked: its request and the tracked id
        int other;
        const char* otherEvent;
        const char* otherBody;
        const char* tracked;
    } rows[] = {
        {Role::Teacher, Kind::Big, {"本班排行*", "全部排行"}, "rank_show", R"({"selfClazz":true})", 2,
         "rank_show", R"({"selfClazz":false})", "tea_rank_tab_qb"},
        {Role::Student, Kind::Big, {"本班排行*", "全部排行"}, "rank_show", R"({"selfClazz":true})", 2,
         "rank_show", R"({"selfClazz":false})", "rank_tab_qb"},
        {Role::Teacher, Kind::Small, {"小组排行*", "全部排行"}, "rank_group_show",
         R"({"appendSelfGroupRank":true})", 2, "rank_show", R"({"selfClazz":false})",
         "tea_rank_tab_qb"},
        {Role::Student, Kind::Small, {"小组排行*", "全部排行"}, "rank_group_show",
         R"({"appendSelfGroupRank":true})", 2, "rank_show", R"({"selfClazz":false})",
         "rank_tab_qb"},
        {Role::Teacher, Kind::Other, {}, "rank_show", R"({"selfClazz":false})", -1, "", "", ""},
        {Role::Student, Kind::Other, {}, "rank_show", R"({"selfClazz":false})", -1, "", "", ""},
    };
    // Tutor is in no row, so the first row opens a window. A new one is opened only when the role
    // changes, which with these alternating roles is at each row.
    Role connected = Role::Tutor;
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << int(r.role) << " " << int(r.kind));
        if (r.role != connected) {
            makeWindow(r.role, Lesson::Small, true, true);
            connected = r.role;
        }
        // Has to follow makeWindow, which is given Lesson::Small whatever the row's kind.
        setKind(r.kind);
        CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("PRE_LESSON");
        CClassSortListWidget list(window());

        // Before the lesson: the message by role, nothing sent.
        size_t mark = serverMark();
        list.resetTab();
        EXPECT_EQ(list.pageState(), 0);
        EXPECT_EQ(label(&list, "load_text"), r.role == Role::Teacher
                                                 ? QStringLiteral("开始上课后开启排行榜")
                                                 : QStringLiteral("主讲老师开始上课后开启排行榜"));
        EXPECT_EQ(tabTexts(&list), r.tabs);
        // Gives a request sent by mistake time to reach the server; without the wait the empty
        // check could pass too early.
        pump(50);
        EXPECT_TRUE(eventArgs(r.event, mark).empty());

        CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
        // A fresh mark leaves out whatever came before this reset. The comparison with a
        // one-element vector below then also fails on a request sent twice.
        mark = serverMark();
        list.resetTab();
        EXPECT_EQ(list.pageState(), 1);
        EXPECT_EQ(label(&list, "load_text"), QStringLiteral("排行榜加载中，请稍后"));
        ASSERT_TRUE(waitServerEvent(r.event, mark));
        EXPECT_EQ(eventArgs(r.event, mark), std::vector<std::string>{r.body});

        // The current tab clicked again: nothing.
        clearTracked();
        mark = serverMark();
        // This click must send and track nothing, so the mark and the cleared ids taken above
        // still serve for the click on the other tab further down.
        list.onTabIdClicked(list.currentTab());
        pump(50);
        EXPECT_TRUE(eventArgs("rank_show", mark).empty());
        EXPECT_TRUE(eventArgs("rank_group_show", mark).empty());
        EXPECT_TRUE(trackedIds().isEmpty());
        // Kind::Other has no tabs, so there is no second button to click.
        if (r.other < 0) continue;
        list.findChild<QButtonGroup*>()->button(r.other)->click();
        EXPECT_EQ(list.currentTab(), r.other);
        ASSERT_TRUE(waitServerEvent(r.otherEvent, mark));
        EXPECT_EQ(eventArgs(r.otherEvent, mark), std::vector<std::string>{r.otherBody});
        EXPECT_EQ(trackedIds(), QStringList{QLatin1String(r.tracked)});
    }
}

TEST_F(RankList, TrackingOfEachTabByRole) {
    struct Row {
        Role role;
        void (CClassSortListWidget::*slot)();
        const char* tracked;  // empty: none
    } rows[] = {
        {Role::Student, &CClassSortListWidget::onSelfClazzClassSortBt, "rank_tab_bb"},
        {Role::Teacher, &CClassSortListWidget::onSelfClazzClassSortBt, ""},
        {Role::Student, &CClassSortListWidget::onAllClassSortBt, "rank_tab_qb"},
        {Role::Teacher, &CClassSortListWidget::onAllClassSortBt, "tea_rank_tab_qb"},
        {Role::Student, &CClassSortListWidget::onGroupSortBt, "rank_tab_xz"},
        {Role::Teacher, &CClassSortListWidget::onGroupSortBt, "tea_rank_tab_xz"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tracked);
        setSession(r.role, Lesson::Small);
        CClassSortListWidget list;
        clearTracked();
        (list.*r.slot)();
        // An empty string means that no id may be tracked, as for the teacher on the own-class
        // tab; otherwise exactly one is expected.
        EXPECT_EQ(trackedIds(), *r.tracked ? QStringList{QLatin1String(r.tracked)}
                                           : QStringList());
    }
}

TEST_F(RankList, ReplyForAnotherTabIsDropped) {
    setSession(Role::Student, Lesson::Big);
    CKtVoCore::instance()->m_courseInfo.progress = QStringLiteral("IN_LESSON");
    CClassSortListWidget list;
    list.resize(320, 600);
    list.show();
    list.setRankPageState(1);
    // Tab 2 is current until a reset.
    EXPECT_FALSE(list.updateRankInfo(ranks(3, "2"), 1));
    EXPECT_EQ(list.rankInfo().rankUsersCount, 0);
    EXPECT_EQ(list.pageState(), 1);
    auto* cover = list.findChild<QWidget*>(QStringLiteral("cover"));
    ASSERT_NE(cover, nullptr);
    EXPECT_FALSE(cover->isVisible());
    EXPECT_TRUE(list.updateRankInfo(ranks(3, "2"), 2));
    EXPECT_EQ(list.rankInfo().rankUsersCount, 3);
    list.setRankPageState(2);
    EXPECT_TRUE(cover->isVisible());
    EXPECT_TRUE(area(&list)->isVisible());
}

TEST_F(RankList, RowsAreVirtualAndOwnRowPinned) {
    setSession(Role::Student, Lesson::Big);
    CClassSortListWidget list;
    list.resize(320, 600);
    list.show();
    ASSERT_TRUE(list.updateRankInfo(ranks(1000, "500"), 2));
    list.setRankPageState(2);
    QScrollArea* a = area(&list);
    // 1000 rows of 60 pixels. The content widget has the full height although only a few row
    // widgets exist, so the scroll bar covers the whole list.
    EXPECT_EQ(a->widget()->height(), 60000);
    QScrollBar* bar = a->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    int maxWidgets = 0;
    bool pinnedSeenHidden = false;
    // 577 is no multiple of 60, so the stops cut rows at changing offsets: 577 begins 37 pixels
    // into a row, 1154 begins 14 pixels into one.
    for (int v = 0; v <= bar->maximum(); v += 577) {
        bar->setValue(v);
        maxWidgets = qMax(maxWidgets, list.rowWidgets().size());
        // The viewport in content coordinates, the same system as the rows' geometry.
        const QRect band = a->viewport()->rect().translated(0, v);
        for (CClassSortListItem* row : list.rowWidgets()) {
            // A hidden widget is a spare from the pool and may hold old contents.
            if (row->isHidden()) continue;
            // The index comes from the position, so the texts are checked against where the row
            // really sits: top 29940 gives 499, which must read "500" and be the marked own row.
            const int j = row->geometry().top() / 60;
            EXPECT_TRUE(QRect(0, j * 60, row->width(), 60).intersects(band));
            EXPECT_EQ(label(row, "num_label"), j < 3 ? QString() : QString::number(j + 1));
            EXPECT_EQ(label(row, "name_label"), QStringLiteral("name-%1").arg(j + 1));
            EXPECT_EQ(row->isSigned(), j == 499);
        }
        // The own row covers 29940 to 29999. The pinned copy must show exactly while no part of
        // that row is in the viewport.
        const bool ownInView = QRect(0, 499 * 60, 10, 60).intersects(band);
        EXPECT_EQ(list.selfItem()->isVisible(), !ownInView) << v;
        if (ownInView) pinnedSeenHidden = true;
    }
    // Guards against a loop that never met the own row. The stops near it are 29427 and 30004, and
    // the second is already past it, so the viewport must be at least 514 pixels high for the
    // first to reach it.
    EXPECT_TRUE(pinnedSeenHidden);
    EXPECT_LE(maxWidgets, 100);
    EXPECT_GT(maxWidgets, 0);

    // A resize keeps the scroll position.
    bar->setValue(3000);
    list.resize(360, 500);
    // Delivers events still posted by the resize before the position is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), 3000);

    // An empty own id marks nothing and keeps the pinned row.
    ASSERT_TRUE(list.updateRankInfo(ranks(5, QString()), 2));
    for (CClassSortListItem* row : list.rowWidgets()) EXPECT_FALSE(row->isSigned());
    EXPECT_TRUE(list.selfItem()->isVisible());
}

TEST_F(RankList, RowContents) {
    setSession(Role::Student, Lesson::Small);
    VirtualCommodity frame;
    frame.userId = QStringLiteral("u2");
    frame.portraitWidgetImg = QStringLiteral("http://127.0.0.1:9/frame.png");
    // The frame is matched by user id, so only the row for "u2" expects a frame url. It must be
    // set before the items are filled.
    CKtVoCore::instance()->m_virtualCommodities = {frame};
    struct Row {
        RankUserInfo info;
        bool group;
        QString num, coins, praises;
        int medal;  // 0 for none
        bool head;
        QString frame;
    } rows[] = {
        {entry(3, "u1", 9999, 10000), false, "", "9999", "1w+", 3, true, ""},
        {entry(4, "u2", -1, 0), false, "4", "1w+", "0", 0, true, frame.portraitWidgetImg},
        {entry(1, "7", 10000, 5), true, "", "1w+", "5", 11, false, ""},
        {entry(2, "u3"), false, "", "0", "0", 2, true, ""},
        {entry(0, "u4"), false, "0", "0", "0", 0, true, ""},
    };
    // The rows trace the limits: 9999 is written out, while 10000 and also -1 become "1w+". Ranks
    // 1 to 3 show a medal and no number, rank 0 shows "0" without a medal. A group row has no
    // head, and its first place carries medal value 11, where a student row carries the plain
    // rank.
    for (const Row& r : rows) {
        SCOPED_TRACE(r.info.userId.toStdString());
        QWidget host;
        CClassSortListItem item(&host);
        // isVisible is true only when the parents are shown too, so the host must be shown for the
        // medal and head checks to mean anything.
        host.show();
        item.setRankUserInfo(r.info, r.group);
        EXPECT_EQ(label(&item, "num_label"), r.num);
        EXPECT_EQ(label(&item, "coin_count_label"), r.coins);
        EXPECT_EQ(label(&item, "praise_count_label"), r.praises);
        auto* medal = item.findChild<QLabel*>(QStringLiteral("num_icon_label"));
        EXPECT_EQ(medal->isVisible(), r.medal != 0);
        if (r.medal) EXPECT_EQ(medal->property("signed").toInt(), r.medal);
        auto* head = item.findChild<CStudentHeadWidget*>();
        EXPECT_EQ(head->isVisible(), r.head);
        if (r.head) EXPECT_EQ(head->frameUrl(), r.frame);
    }
    // The list belongs to the shared core and would otherwise give later tests a frame for "u2".
    CKtVoCore::instance()->m_virtualCommodities.clear();
}

TEST_F(RankList, ThemeColoursTheBackground) {
    setSession(Role::Student, Lesson::Big);
    AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    // A copy, since theme is a reference to the live settings that the loop overwrites.
    const AppTheme saved = theme;
    CClassSortListWidget list;
    list.resize(300, 400);
    list.show();
    for (const char* colour : {"#F4F6FA", "#20232B"}) {
        theme.color2 = QLatin1String(colour);
        list.updateTheme();
        const QImage image = list.grab().toImage();
        // name gives lower-case hex digits, hence toLower on the expected colour. The pixel is 5
        // in from the left and bottom edges.
        EXPECT_EQ(image.pixelColor(5, image.height() - 5).name(QColor::HexRgb),
                  QString::fromLatin1(colour).toLower());
    }
    theme = saved;
}

TEST_F(RankList, BadInput) {
    setSession(Role::Student, Lesson::Big);
    CClassSortListWidget list;
    list.resize(320, 600);
    list.show();
    // 100,000 entries: still at most 100 row widgets, end to end.
    ASSERT_TRUE(list.updateRankInfo(ranks(100000, "9"), 2));
    list.setRankPageState(2);
    QScrollBar* bar = area(&list)->verticalScrollBar();
    // Jumps to the end and then to the middle, so the shown rows are replaced in one go instead of
    // step by step. At 60 pixels a row the content would be 6,000,000 high, still under Qt's
    // widget size limit of 16,777,215.
    bar->setValue(bar->maximum());
    bar->setValue(bar->maximum() / 2);
    EXPECT_LE(list.rowWidgets().size(), 100);
    // The own id listed twice: the first one is marked.
    RankInfo twice = ranks(4, "2");
    // Index 3, ranked fourth, now shares the id "2" with index 1.
    twice.rankUsers[3].userId = QStringLiteral("2");
    ASSERT_TRUE(list.updateRankInfo(twice, 2));
    QList<bool> marked;
    // Widgets left from the long list are hidden and skipped, so four flags remain. The comparison
    // relies on rowWidgets giving the shown rows in rank order.
    for (CClassSortListItem* row : list.rowWidgets())
        if (!row->isHidden()) marked << row->isSigned();
    EXPECT_EQ(marked, (QList<bool>{false, true, false, false}));
}
