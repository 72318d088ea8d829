#pragma once

#include <QString>

// The one check of media addresses that come from the server: only http and
// https addresses with a host may be played, so a server message cannot make
// the client open a local file or another scheme.
bool isRemoteMediaUrl(const QString& url);
