#pragma once

// The Socket.IO client's headers, for files that also use Qt: Qt's "emit"
// keyword is an empty macro that would swallow sio::socket::emit. Include this
// instead of the sio headers; call emit only through CSocketControlImpl::emitEvent.
#pragma push_macro("emit")
#undef emit
#include "sio_client.h"
#include "sio_message.h"
#include "sio_socket.h"
#pragma pop_macro("emit")
