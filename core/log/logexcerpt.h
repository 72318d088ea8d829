#pragma once

#include "ktvocore_global.h"

#include <QByteArray>
#include <QString>

namespace KtVoCore {

constexpr int kLogExcerptChars = 512;

// A value from outside (a page's message, a server's body, a field of an
// event) as it goes into the log: at most `maxChars` of it, any access token
// blanked, followed by its whole length when it was longer. A peer that sends
// megabytes then writes a line, not megabytes, to a log that is uploaded.
KTVOCORE_EXPORT QString logExcerpt(const QString& value, int maxChars = kLogExcerptChars);
// Bytes are read as UTF-8; the length given is in bytes.
KTVOCORE_EXPORT QString logExcerpt(const QByteArray& value, int maxChars = kLogExcerptChars);

}  // namespace KtVoCore
