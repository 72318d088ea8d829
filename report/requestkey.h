#pragma once

#include <QByteArray>
#include <QString>

// The access token from the scrambled request key the launcher hands over
// (Base64, XOR with the shared key, Base64, hex, hex, UTF-8). Empty or
// malformed input gives an empty token.
QString decodeRequestKey(const QString& requestKey, const QByteArray& scrambleKey);
