#pragma once

#include "ktvocore_global.h"

#include <QObject>
#include <QString>

// The log of the process: one file per run in the "logs" folder beside the
// program, written by the one message handler through which every message of
// every library passes. initLog() also installs crash handling.
class KTVOCORE_EXPORT CKtLog : public QObject {
    Q_OBJECT

public:
    // The one log of the process, created (and its file opened) on first use.
    static CKtLog* instance();

    // Installs the message handler, then crash handling.
    void initLog();

    // "log_" + session time stamp + "_t"/"_s" + ".log", without folder.
    QString getLogFileName();

private:
    explicit CKtLog(QObject* parent = nullptr);
    ~CKtLog() override;
    Q_DISABLE_COPY(CKtLog)

    void initializeExceptionHandler();
    // Crash dumps into "logs/crashes", restart of the client, the dump record.
    void usedKtBreakpad();

    QString m_fileName;
};
