#pragma once

#include <QString>

// The storage layer's own logs of the uploads, files of the logs folder that
// the log uploader ships with the rest. The layer has one log callback per
// process, so every open file gets every line; lines come from the layer's
// threads, and the layer writes no key, secret, token or signature into them.
namespace ImageOssLog {

// "<program>/logs/oss_<session stamp><login type>.log" (the image uploads);
// main thread (it reads the session).
QString filePathForSession();
// "<program>/logs/oss_video_<session stamp><login type>.log" (the lesson
// uploads); main thread.
QString videoFilePathForSession();

// Opens the file (a regular file of this user only, made 0600, never through
// a link) and hands the layer's lines at level 5 to it; true when it is open.
// Any thread; a second call for an open file does nothing.
bool open(const QString& path);
// Closes that file; the layer's later lines go to the other open ones.
void close(const QString& path);
bool isOpen(const QString& path);

}  // namespace ImageOssLog
