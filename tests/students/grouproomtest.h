#pragma once

// The seam of the group room suites: seat records whose users the case owns
// (as the group room manager owns them), the teacher's window and the
// classroom panel, and the group room's requests that reached the server.
#include "studentstest.h"

#include "cgrouproomstudentiteminfo.h"
#include "records/grouprecords.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CManagerStudentWidget;

namespace StudentsTest {

class GroupRoomFixture : public StudentsFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A user the case keeps until it ends.
    KtUserInfo* user(const QString& id, const QString& name = QString(), bool online = true);
    static CGroupRoomStudentItemInfo seat(const QString& name, KtUserInfo* user = nullptr,
                                          bool occupied = true);
    static CGroupRoomStudentItemInfo freeSeat(const QString& name);
    // `n` seats "1号" ..., the first `taken` of them occupied by new users.
    QList<CGroupRoomStudentItemInfo> seats(int n, int taken);
    static StudentNameItemInfo applicant(const QString& id, const QString& name);
    // The group room manager holding that many seats, `free` of them free.
    static void managerSeats(int n, int free);

    // A classroom window of the role on the scripted server, shown.
    CAulinMainWindow* liveClassroom(Role role);
    // The teacher's window as the manager makes it, shown.
    CManagerStudentWidget* managerWindow();

    // The group room's requests since `from`, each "name body" (body as
    // compact JSON), closed by a marker request so none is on its way.
    QStringList roomRequests(size_t from);

    std::vector<std::unique_ptr<KtUserInfo>> m_users;
    QPointer<CManagerStudentWidget> m_manager;
};

}  // namespace StudentsTest
