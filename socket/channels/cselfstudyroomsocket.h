#pragma once

#include "core/sioheaders.h"
#include "records/studyroomrecords.h"

#include <QString>

class CSocketControlImpl;

// The self-study room channel of the signalling session: its requests, their
// acknowledgements and its server events.
class CSelfStudyRoomSocket {
public:
    explicit CSelfStudyRoomSocket(CSocketControlImpl* controlImpl);
    virtual ~CSelfStudyRoomSocket();
    CSelfStudyRoomSocket(const CSelfStudyRoomSocket&) = delete;
    CSelfStudyRoomSocket& operator=(const CSelfStudyRoomSocket&) = delete;

    // Registers the channel's server events on the socket of "/".
    void bindEvents(sio::socket::ptr socket);

    // Requests.
    void startStudyRoom(const StartStudyRoomInfo& info);
    void reopenStudyRoom(int studyRoomId);
    void getStudyRoomStatusList(int studyRoomId);
    void studyroomGetBasicInfo(int studyRoomId);
    void microLessonReady();
    void microlessonGetBasicInfo(int microLessonId);
    void microlessonViewAcc(int microLessonId, int videoId, int curTime, int curDuration,
                            bool inProgress);

private:
    CSocketControlImpl* m_controlImpl = nullptr;  // not owned
};
