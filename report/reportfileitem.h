#pragma once

#include <QList>
#include <QString>

// One file of a report: where it is, the object key it is stored under and
// where it goes once it has been sent.
struct ReportFileItem {
    QString localPath;
    QString objectKey;
    QString bakPath;
};
