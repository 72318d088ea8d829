#pragma once

#include <QList>

// The answer of one synchronous request: 400 stands for every failure.
struct SyncRequestResult {
    int statusCode = 0;
    QList<int> rowIds;  // the tracking events the request carried
    bool success = false;
};
