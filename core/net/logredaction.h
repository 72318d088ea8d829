#pragma once

#include "ktvocore_global.h"

#include <QString>

class QUrl;

namespace KtVoCore {

// Removes the value of every "access_token" item from text that is about to be
// logged or shown: query items ("access_token=..." and its percent-encoded form
// inside an embedded URL) and JSON members ("access_token": "..."). The item
// names stay, so a log still shows that a token was sent.
KTVOCORE_EXPORT QString redactAccessToken(const QString& text);
KTVOCORE_EXPORT QString redactAccessToken(const QUrl& url);

}  // namespace KtVoCore
