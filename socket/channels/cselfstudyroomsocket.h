#pragma once

#include "channels/channelframe.h"
#include "core/sioheaders.h"
#include "ktvosocket_global.h"
#include "records/studyroomrecords.h"

#include <QString>

class CSocketControlImpl;

// The self-study room channel of the signalling session: starting and
// reopening a room (free study, micro lesson, exam), the students' module
// states, the micro lesson's videos with their viewing progress. Acks and
// three events become the codes 200 to 209; the room and study-exam events
// also go to the courseware page as JSON text.
class KTVOSOCKET_INTERNAL_EXPORT CSelfStudyRoomSocket {
public:
    explicit CSelfStudyRoomSocket(CSocketControlImpl* controlImpl);
    virtual ~CSelfStudyRoomSocket();
    CSelfStudyRoomSocket(const CSelfStudyRoomSocket&) = delete;
    CSelfStudyRoomSocket& operator=(const CSelfStudyRoomSocket&) = delete;

    // Registers the channel's server events on the socket of "/".
    void bindEvents(sio::socket::ptr socket);

    // ---- Requests
    void startStudyRoom(const StartStudyRoomInfo& info);
    void reopenStudyRoom(int studyRoomId);
    void getStudyRoomStatusList(int studyRoomId);
    void studyroomGetBasicInfo(int studyRoomId);
    // Offers the useful videos of CKtVoCore::m_studyRoomData (copied here).
    void microLessonReady();
    void microlessonGetBasicInfo(int microLessonId);
    void microlessonViewAcc(int microLessonId, int videoId, int curTime, int curDuration,
                            bool inProgress);

    // ---- Acknowledgements (network thread)
    void on_studyroom_start_ack(const sio::message::list& ack);
    void on_studyroom_reopen_ack(const sio::message::list& ack);
    void on_microlesson_ready_ack(const sio::message::list& ack);
    void on_studyroom_status_list_ack(const sio::message::list& ack);
    void on_microlesson_get_basic_info_ack(const sio::message::list& ack);
    void on_microlesson_view_acc_ack(const sio::message::list& ack);
    void on_studyroom_get_basic_info_ack(const sio::message::list& ack);

    // ---- Server events (network thread)
    void on_studyroom_status_change_event(KTVO_SOCKET_EVENT_ARGS);
    void on_studyroom_status_change_chunk_event(KTVO_SOCKET_EVENT_ARGS);
    void on_studyroom_start_event(KTVO_SOCKET_EVENT_ARGS);
    // Room and study-exam events that only go to the page.
    void on_studyexam_common_event(KTVO_SOCKET_EVENT_ARGS);

private:
    CSocketControlImpl* m_controlImpl = nullptr;  // not owned
    KtVoChannel::ChannelLife m_life;
};
