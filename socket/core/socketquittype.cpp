/*
 * Answers three questions about a quit type from its number alone: its reason text, whether that
 * reason is sent, and whether closing blocks.
 */
#include "core/socketquittype.h"

QString socketQuitReason(int type) {
    switch (type) {
        case SocketQuitType::MANUAL:
            return QStringLiteral("MANUAL");
        case SocketQuitType::NETWORK_OFFLINE:
            return QStringLiteral("NETWORK_OFFLINE");
        case SocketQuitType::KICKOUT:
            return QStringLiteral("KICKOUT");
        case SocketQuitType::TOKEN_ERROR:
            return QStringLiteral("TOKEN_ERROR");
        case SocketQuitType::LESSON_COMPLETED:
            return QStringLiteral("LESSON_COMPLETED");
        case SocketQuitType::CONNECT_PARAM_ERROR:
            return QStringLiteral("CONNECT_PARAM_ERROR");
        case SocketQuitType::LESSON_UNOPENED:
            return QStringLiteral("LESSON_UNOPENED");
        case SocketQuitType::SYSTEM_SLEEP:
            return QStringLiteral("SYSTEM_SLEEP");
        case SocketQuitType::CONNECT_TIMEOUT:
            return QStringLiteral("CONNECT_TIMEOUT");
        case SocketQuitType::QUIT_CLASSROOM:
            return QStringLiteral("QUIT_CLASSROOM");
        case SocketQuitType::QUIT_NET_RECOVER:
            // This text differs from the enumerator's spelling, so it cannot be generated from the
            // name.
            return QStringLiteral("QUIT_NetRecover");
        default:
            return QString();
    }
}

bool socketQuitSendsReason(int type) {
    // Excludes two types and accepts the rest, so an unknown value such as 99 gives true although
    // its reason text is empty.
    return type != SocketQuitType::NETWORK_OFFLINE && type != SocketQuitType::QUIT_NET_RECOVER;
}

bool socketQuitClosesSynchronously(int type) {
    // Unknown values count as synchronous too.
    return type != SocketQuitType::QUIT_CLASSROOM;
}
