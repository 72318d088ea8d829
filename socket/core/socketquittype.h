#pragma once

#include "ktvosocket_global.h"

#include <QString>

// Why the signalling session ends; the integer argument of CSocketControl::quit.
// A plain enumeration in a namespace of its own, written SocketQuitType::NAME.
namespace KtSocketQuit {

enum SocketQuitType : int {
    MANUAL = 1,
    NETWORK_OFFLINE = 2,  // no "normal_disconnect"
    KICKOUT = 3,
    TOKEN_ERROR = 4,
    LESSON_COMPLETED = 5,
    CONNECT_PARAM_ERROR = 6,
    LESSON_UNOPENED = 7,
    SYSTEM_SLEEP = 8,
    CONNECT_TIMEOUT = 9,
    QUIT_CLASSROOM = 10,    // the only asynchronous close
    QUIT_NET_RECOVER = 11,  // no "normal_disconnect", handlers removed, silent close
};

}  // namespace KtSocketQuit

using KtSocketQuit::SocketQuitType;

// The reason text sent to the server for a quit type; empty for unknown values.
KTVOSOCKET_EXPORT QString socketQuitReason(int type);
// True for the types that send "normal_disconnect" before closing.
KTVOSOCKET_EXPORT bool socketQuitSendsReason(int type);
// True for the types whose close waits for the network thread to end.
KTVOSOCKET_EXPORT bool socketQuitClosesSynchronously(int type);
