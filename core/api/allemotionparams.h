#pragma once

#include "ktvocore_global.h"

#include <QString>

// Parameters of the full emoticon-list request.
struct KTVOCORE_EXPORT AllEmotionParams {
    AllEmotionParams();
    // Takes the client version from the session.
    static AllEmotionParams fromSession();

    // The request body as compact JSON text, stamped with the current time.
    QString toJson() const;

    QString version;
};
