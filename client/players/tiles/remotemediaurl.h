#pragma once

#include <QString>

// The one check of a media URL the server hands us before anything opens
// it: only http and https with a host pass, so a server record can never
// make the client read a local file or start another scheme's handler.
bool isRemoteMediaUrl(const QString& url);
