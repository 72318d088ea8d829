#pragma once

#include <QByteArray>
#include <QString>

// The request key handed from the client to the log report uploader: the access
// token as UTF-8 -> hex -> hex -> Base64 -> XOR with a short repeating key ->
// Base64. Both programs link this library, so both sides always agree.
namespace KtVoReportKey {

// The built-in 5-byte ASCII key. Saved passwords of older clients were
// scrambled with it too, so it never changes between versions.
QByteArray defaultScrambleKey();

// Key of the program settings file ("config/setting_core.ini", INI format)
// that may replace the built-in key; missing or empty means the default.
QString scrambleKeySetting();

// Environment variable through which the launcher hands the scrambled token to
// the uploader (never the command line: every local user can read that).
QString requestKeyVariable();

// The key from the settings file at `settingsFile`, or the default when the
// file, the key or its value is missing.
QByteArray scrambleKeyFromSettings(const QString& settingsFile);

// Scrambles `token`; an empty token gives an empty text. An empty key means the
// default key.
QString scramble(const QString& token, const QByteArray& key = defaultScrambleKey());

// The inverse of scramble(). Malformed input (bad Base64 or hex at any stage)
// gives an empty text and *ok = false; empty input gives an empty text and
// *ok = true.
QString unscramble(const QString& requestKey, const QByteArray& key = defaultScrambleKey(),
                   bool* ok = nullptr);

}  // namespace KtVoReportKey
