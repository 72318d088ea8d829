#pragma once

#include "core/sioheaders.h"

#include <QString>

class CSocketControlImpl;

// The random selection channel of the signalling session: its requests, their
// acknowledgements and its server events.
class CRandomSelectionSocket {
public:
    explicit CRandomSelectionSocket(CSocketControlImpl* controlImpl);
    virtual ~CRandomSelectionSocket();
    CRandomSelectionSocket(const CRandomSelectionSocket&) = delete;
    CRandomSelectionSocket& operator=(const CRandomSelectionSocket&) = delete;

    // Registers the channel's server events on the socket of "/".
    void bindEvents(sio::socket::ptr socket);

    // Requests.
    void beginSelector();
    void selectStudent();
    void closeSelector();

private:
    CSocketControlImpl* m_controlImpl = nullptr;  // not owned
};
