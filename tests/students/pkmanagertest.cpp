/*
 * Builds PK records and drives the video PK manager for the suites that share this fixture. Each
 * case starts from a reset manager, because the manager is a single instance that outlives the
 * case. Records made here are handed over by the cases, while pkIn puts the manager straight into
 * a state and finishTransition ends its start page. To read what the client asked, a case takes a
 * server mark, acts, and passes that mark to requests, which sends a marker request and collects
 * what arrived before it.
 */
#include "pkmanagertest.h"

#include "core/csocketcontrol.h"
#include "ctransitionpagewidget.h"
#include "globalmessagetipmanage.h"
#include "messagetip.h"
#include "widgettest.h"

#include <QCoreApplication>
#include <QLabel>

namespace StudentsTest {

namespace {

// The marker that closes a look at the server's requests: answered by no one.
const char* const kMarker = "hands_up_list";

// A name counts if it begins with "pk_" or is in the list exactly. "hands_up_list" does neither,
// so the marker never shows up in the result.
bool ofInterest(const std::string& name) {
    static const char* const names[] = {"open_rt_voice", "close_rt_voice",
                                        "off_user_mic",  "on_table",
                                        "off_table",     "on_wall",
                                        "move_position", "selector_close",
                                        "timer_close",   "competitive_answer_closed"};
    if (name.rfind("pk_", 0) == 0) return true;
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

}  // namespace

PKBasicInfo* pkBasic(int pkId, const char* state, const char* uiState, int vsCount) {
    auto* info = new PKBasicInfo;
    info->pkId = pkId;
    info->state = QString::fromLatin1(state);
    info->uiState = QString::fromLatin1(uiState);
    info->vsCount = vsCount;
    info->leftGroupName = QStringLiteral("红队");
    info->rightGroupName = QStringLiteral("蓝队");
    // These fixed times suit records whose clock is not looked at; a case that reads the running
    // time sets beginTime itself.
    info->beginTime = 1000;
    info->endTime = 5000;
    return info;
}

PKWholeInfo* pkWhole(int pkId, const QList<PKUserExtraInfo>& left,
                     const QList<PKUserExtraInfo>& right) {
    auto* whole = new PKWholeInfo;
    whole->pkId = pkId;
    whole->leftUsers = left;
    whole->rightUsers = right;
    return whole;
}

void PkManagerFixture::SetUp() {
    StudentsFixture::SetUp();
    CVideoPKManager::instance()->resetPK();
}

CAulinMainWindow* PkManagerFixture::liveClassroom(Role role) {
    CAulinMainWindow* w = makeWindow(role, ClassroomTest::Lesson::Small, true, true);
    w->show();
    // The check is an EXPECT because gtest's ASSERT returns without a value, which a function
    // returning a pointer cannot do.
    EXPECT_TRUE(WidgetTest::waitUntil([w] { return w->isVisible(); }));
    return w;
}

QString PkManagerFixture::centreTip() const {
    CMessageTip* tip =
        window() ? CGlobalMessageTipManage::instance()->messageTip(window(), CMessageTip::INFO)
                 : nullptr;
    // No window, no tip, a hidden tip and a tip without a label all give an empty string, so a
    // case cannot tell them apart.
    return tip && tip->isVisible() && tip->textLabel() ? tip->textLabel()->text() : QString();
}

void PkManagerFixture::hideCentreTip() {
    if (CMessageTip* tip =
            window() ? CGlobalMessageTipManage::instance()->messageTip(window(), CMessageTip::INFO)
                     : nullptr)
        tip->hide();
}

QStringList PkManagerFixture::requests(size_t from) {
    // What the window still has queued (a passed stage request) goes first.
    flush();
    // The mark is taken before the marker is sent, so a marker left from an earlier call cannot
    // end the wait too soon. `from` is the caller's own, older mark.
    const size_t mark = serverMark();
    CSocketControl::instance()->handsUpList(true);
    EXPECT_TRUE(waitServerEvent(kMarker, mark));
    QStringList out;
    const auto records = syncedRecords();
    for (size_t i = from; i < records.size(); ++i) {
        if (records[i].ev() != "event") continue;
        const std::string name = records[i].str("name");
        if (!ofInterest(name)) continue;
        out << QString::fromStdString(name);
    }
    // The bodies in the same order.
    QStringList withBodies;
    QMap<QString, int> seen;
    for (const QString& name : out) {
        const std::vector<std::string> bodies = eventArgs(name.toStdString(), from);
        // eventArgs lists the bodies of one name only, so the n-th occurrence of a name takes its
        // n-th body. For on_table, off_table, on_table the indexes are 0, 0 and 1. A missing body
        // leaves the name and a trailing space.
        const int i = seen[name]++;
        withBodies << name + ' ' +
                          (i < int(bodies.size()) ? QString::fromStdString(bodies[i]) : QString());
    }
    return withBodies;
}

CVideoPKManager* PkManagerFixture::pkIn(int state, const QList<PKUserExtraInfo>& left,
                                        const QList<PKUserExtraInfo>& right, int type) {
    // Only the two states with a stage on show move the courseware, and for them a window must
    // already exist, as it is used without a check.
    if (state == CVideoPKManager::READY || state == CVideoPKManager::RUNNING)
        window()->moveCoursewarePage(true);
    return PkTest::pkIn(state, left, right, type);
}

void PkManagerFixture::finishTransition() {
    CVideoPKManager* pk = CVideoPKManager::instance();
    CTransitionPageWidget* page = pk->transitionPage();
    ASSERT_NE(page, nullptr);
    // deleteLater only queues the deletion, so the page is still alive to emit its signal on the
    // next line.
    page->deleteLater();
    emit page->sigMovieTimeout();
    // Slots of the manager connected through the queue wait as MetaCall events; they are delivered
    // here before the general flush.
    QCoreApplication::sendPostedEvents(pk, QEvent::MetaCall);
    flush();
}

}  // namespace StudentsTest
