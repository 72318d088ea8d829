#pragma once

#include <QByteArray>
#include <QString>

// Protection of small secrets for the current user account: a value sealed
// here opens only with the same user's key on the same machine, and any change
// to it is detected. The sealed form is binary; callers encode it themselves.
namespace KtVoDataProtection {

// The user's key file: "KtVoClient/keys/dataprotection.key" in the writable
// generic data folder.
QString defaultKeyFile();

// Seals `plain` under the key in `keyFile`, creating the file with a fresh
// random key when it does not exist yet. False (and `sealed` untouched) when no
// key can be read or made.
bool protect(const QByteArray& plain, QByteArray* sealed, const QString& keyFile = defaultKeyFile());

// Opens a value made by protect() with the key in `keyFile`. False for a value
// made under another key, a damaged or truncated value, or a missing key file
// (which is never created here); `plain` is untouched then.
bool unprotect(const QByteArray& sealed, QByteArray* plain, const QString& keyFile = defaultKeyFile());

}  // namespace KtVoDataProtection
