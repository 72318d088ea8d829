#pragma once

#include "channels/channelframe.h"
#include "core/sioheaders.h"
#include "ktvosocket_global.h"
#include "records/rankrecords.h"

#include <QString>
#include <QStringList>

class CSocketControlImpl;

// The random selection channel of the signalling session: the wheel that
// picks a student. Its requests, their acknowledgements and its server events
// become SELECTOR_* codes with a RandomSelectionInfo (or no payload).
class KTVOSOCKET_INTERNAL_EXPORT CRandomSelectionSocket {
public:
    explicit CRandomSelectionSocket(CSocketControlImpl* controlImpl);
    virtual ~CRandomSelectionSocket();
    CRandomSelectionSocket(const CRandomSelectionSocket&) = delete;
    CRandomSelectionSocket& operator=(const CRandomSelectionSocket&) = delete;

    // Registers the channel's server events on the socket of "/".
    void bindEvents(sio::socket::ptr socket);

    // Requests ("selector_begin", "selector_student", "selector_close"), no argument.
    void beginSelector();
    void selectStudent();
    void closeSelector();

    // Fills the chosen user from "userInfo" and appends the non-empty names of
    // "allUserNames"; nothing when the object or the record is missing.
    static void parseSelectionInfo(const sio::message::ptr& object, RandomSelectionInfo* info);
    // Appends every element that is a non-empty string.
    static void parseUserNames(const sio::message::ptr& array, QStringList& names);

    // Acknowledgements (network thread).
    void on_selector_begin_ack(const sio::message::list& ack);
    void on_selector_student_ack(const sio::message::list& ack);
    void on_selector_close_ack(const sio::message::list& ack);

    // Server events (network thread).
    void on_selector_begin_event(KTVO_SOCKET_EVENT_ARGS);
    void on_selector_student_event(KTVO_SOCKET_EVENT_ARGS);
    void on_selector_close_event(KTVO_SOCKET_EVENT_ARGS);

private:
    CSocketControlImpl* m_controlImpl = nullptr;  // not owned
    KtVoChannel::ChannelLife m_life;
};
