#pragma once

#include "briefcoveredmsg.h"

#include <QString>

// The window's view of the signalling connection.
enum SocketState : int {
    SOCKET_CLOSED = 0,
    SOCKET_CONNECTING = 1,
    SOCKET_CONNECTED = 2,
    SOCKET_RECONNECTING = 3,
};

