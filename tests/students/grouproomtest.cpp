/*
 * Builds the seats, users, windows and room state that group room cases work on, and reads back
 * what reached the server. Seats hold plain pointers to users kept in `m_users`, so a case may
 * copy seat lists freely until TearDown empties that store. The room id and seat list go into the
 * CGroupRoomManager singleton, while the window from `managerWindow` is held in a QPointer that
 * TearDown deletes. A request check takes a server mark first, acts, then passes the mark to
 * `roomRequests`.
 */
#include "grouproomtest.h"

#include "cgrouproommanager.h"
#include "testgrouproom.h"
#include "cmanagerstudentwidget.h"
#include "core/csocketcontrol.h"
#include "limitmoveposwidget.h"
#include "toolcontrolwidget.h"
#include "widgettest.h"

namespace StudentsTest {

namespace {

bool isRoomRequest(const std::string& name) {
    return name == "praise" || name == "detach_drill_room_user" ||
           name == "agree_join_drill_room" || name == "close_drill_room";
}

}  // namespace

void GroupRoomFixture::SetUp() {
    StudentsFixture::SetUp();
    KtVoTest::resetGroupRoom();
    CGroupRoomManager::instance()->setDrillRoomId(QStringLiteral("room-7"));
}

void GroupRoomFixture::TearDown() {
    // The window goes first, while the classroom and the users are still there. The QPointer is
    // null if the case already closed it, so nothing is deleted twice.
    if (m_manager) delete m_manager.data();
    flush();
    StudentsFixture::TearDown();
    KtVoTest::resetGroupRoom();
    m_users.clear();
}

KtUserInfo* GroupRoomFixture::user(const QString& id, const QString& name, bool online) {
    m_users.push_back(std::make_unique<KtUserInfo>());
    KtUserInfo* u = m_users.back().get();
    u->userId = id;
    u->name = name.isEmpty() ? QStringLiteral("学生") + id : name;
    u->online = online;
    return u;
}

CGroupRoomStudentItemInfo GroupRoomFixture::seat(const QString& name, KtUserInfo* user,
                                                 bool occupied) {
    CGroupRoomStudentItemInfo s;
    s.seatName = name;
    s.occupied = occupied;
    s.user = user;
    return s;
}

CGroupRoomStudentItemInfo GroupRoomFixture::freeSeat(const QString& name) {
    return seat(name, nullptr, false);
}

QList<CGroupRoomStudentItemInfo> GroupRoomFixture::seats(int n, int taken) {
    QList<CGroupRoomStudentItemInfo> out;
    for (int i = 0; i < n; ++i) {
        const QString name = QString::number(i + 1) + QStringLiteral("号");
        // With `seats(3, 1)` this gives "1号" taken by user u1, then "2号" and "3号" free with a null
        // user.
        out << (i < taken ? seat(name, user(QStringLiteral("u%1").arg(i + 1))) : freeSeat(name));
    }
    return out;
}

StudentNameItemInfo GroupRoomFixture::applicant(const QString& id, const QString& name) {
    StudentNameItemInfo a;
    a.userId = id;
    a.username = name;
    return a;
}

void GroupRoomFixture::managerSeats(int n, int free) {
    QList<DrillRoomSeatInfo> list;
    for (int i = 0; i < n; ++i) {
        DrillRoomSeatInfo s;
        s.seatName = QString::number(i + 1);
        // The free seats come first, the reverse of `seats`: `managerSeats(5, 2)` leaves seats 1
        // and 2 free and 3 to 5 occupied.
        s.occupied = i >= free;
        list << s;
    }
    CGroupRoomManager::instance()->setSeatInfoList(list);
}

CAulinMainWindow* GroupRoomFixture::liveClassroom(Role role) {
    CAulinMainWindow* w = makeWindow(role, ClassroomTest::Lesson::Small, true, true);
    w->show();
    EXPECT_TRUE(WidgetTest::waitUntil([w] { return w->isVisible(); }));
    return w;
}

CManagerStudentWidget* GroupRoomFixture::managerWindow() {
    using Window = CToolControlWidget<CLimitMovePosWidget<CManagerStudentWidget>>;
    QWidget* parent = window();
    auto* w = new Window(parent);
    w->setMoveAreaHeight(w->height());
    m_manager = w;
    w->show();
    flush();
    return w;
}

QStringList GroupRoomFixture::roomRequests(size_t from) {
    flush();
    const size_t mark = serverMark();
    CSocketControl::instance()->handsUpList(true);
    EXPECT_TRUE(waitServerEvent("hands_up_list", mark));
    QStringList out;
    std::map<std::string, int> seen;
    const auto records = syncedRecords();
    for (size_t i = from; i < records.size(); ++i) {
        if (records[i].ev() != "event") continue;
        const std::string name = records[i].str("name");
        if (!isRoomRequest(name)) continue;
        const std::vector<std::string> bodies = eventArgs(name, from);
        // Bodies are fetched by name, so the k-th record of a name takes the k-th body. For
        // praise, close, praise the indexes are 0, 0, 1, which keeps the order across names.
        const int k = seen[name]++;
        out << QString::fromStdString(name) + ' ' +
                   (k < int(bodies.size()) ? QString::fromStdString(bodies[k]) : QString());
    }
    return out;
}

}  // namespace StudentsTest
