#pragma once

// The seam of the team lesson suites: a student's classroom on the scripted
// server, the allocation records the team-class channel hands over (their
// users owned by the payload, as the reader makes them), what the team
// windows show, and the questionnaire requests at the loopback service.
#include "studentstest.h"

#include "cteamclasswidget.h"
#include "cteamrankmanager.h"
#include "records/grouprecords.h"
#include "records/rankrecords.h"

#include <QString>
#include <QStringList>

namespace StudentsTest {

class TeamClassFixture : public StudentsFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A group of the server: "id" or "id:name" per student.
    static StudentGroup group(int seq, const QString& name, const QStringList& students);
    // An allocation status asking for the panel; the lesson `ms` ahead.
    static GroupAllocateStatusInfo* status(bool manual, const QList<StudentGroup>& groups,
                                           int capacity, qint64 ms = 90500);
    // A connected student's classroom, with the status injected.
    CTeamClassWidget* openChoice(GroupAllocateStatusInfo* s);
    CSystemTeamClassWidget* openSystem(GroupAllocateStatusInfo* s);
    // Every team of the choice window as "seq:seat,seat", a confirmed seat
    // with "*", separated by spaces.
    QString teams() const;
    static QString seats(const CTeamClassListItemInfo& team);
    // The card showing that team, or null.
    CTeamClassListItem* card(int seq) const;

    // Questionnaire requests the service saw so far.
    int questionnaires() const;
    static rankData* rank(const QList<pkGroupInfo>& groups, const QList<userGroupInfo>& users);
    static pkGroupInfo team(const QString& name, int rankNo, bool mine, int coins = 10,
                            int praises = 3);
    static userGroupInfo member(const QString& id, const QString& name, int rankNo = 0,
                                int coins = 5);
    // Closes whatever result window is left.
    static void closeBoards();
};

}  // namespace StudentsTest
