#pragma once

// The seam of the video PK manager's suites: a classroom window of a role,
// connected to the scripted server where a case reads what the client asked,
// the PK's records as the signalling library hands them over, the window's
// centre tip and the requests of the stage and the PK sent so far.
#include "studentstest.h"

#include "cvideopkmanager.h"
#include "records/grouprecords.h"

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace StudentsTest {

using State = CVideoPKManager::State;

// The records of the PK's events, allocated as the library does.
PKBasicInfo* pkBasic(int pkId, const char* state = "", const char* uiState = "", int vsCount = 2);
PKWholeInfo* pkWhole(int pkId, const QList<PKUserExtraInfo>& left,
                     const QList<PKUserExtraInfo>& right);
using PkTest::pkUsers;

class PkManagerFixture : public StudentsFixture {
protected:
    void SetUp() override;

    // A classroom window of the role on the scripted server, shown.
    CAulinMainWindow* liveClassroom(Role role);
    // The centre tip on show, or empty; hidden, so the next shows anew.
    QString centreTip() const;
    void hideCentreTip();
    // The requests of the stage, the voices, the PK and the tools it closes
    // that reached the server since `from`, each "name body" (body as compact
    // JSON). A request sent after them marks the end, so none is still on
    // its way.
    QStringList requests(size_t from);
    // The manager in `state` with PK 9 of `type` a side on the current
    // window, the courseware down as the classroom moves it for a PK.
    CVideoPKManager* pkIn(int state, const QList<PKUserExtraInfo>& left = {},
                          const QList<PKUserExtraInfo>& right = {}, int type = 1);
    // The start page's end, as its timer ends it.
    void finishTransition();
};

}  // namespace StudentsTest
