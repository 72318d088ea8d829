#pragma once

#include <QString>

// The storage layer's own log of the image uploads, a file of the logs folder
// that the log uploader ships with the rest. Lines come from the layer's
// threads; the layer writes no key, secret, token or signature into them.
namespace ImageOssLog {

// "<program>/logs/oss_<session stamp><login type>.log"; main thread (it
// reads the session).
QString filePathForSession();

// Opens the file (a regular file of this user only, made 0600, never through
// a link) and hands the layer's lines at level 5 to it; true when it is open.
// Any thread; a second call while it is open does nothing.
bool open(const QString& path);
// Closes the file; the layer's later lines go nowhere.
void close();
bool isOpen();

}  // namespace ImageOssLog
