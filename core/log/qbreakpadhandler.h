#pragma once

#include "ktvocore_global.h"

#include <QObject>
#include <QString>

#include <functional>

class QBreakpadHandlerPrivate;

// Crash handling of the client: dumps into the dump folder, then the log
// report uploader, the "dump_record" group and, at most once in 61 seconds, a
// restart of the client with the lesson it was in.
class KTVOCORE_EXPORT QBreakpadHandler : public QObject {
    Q_OBJECT

public:
    // The one handler of the process, created on first use from any thread.
    static QBreakpadHandler* instance();

    // Creates the folder (a relative one beside the program) and installs the
    // crash-dump handler there; nothing is installed when it cannot be created.
    void setDumpFolder(const QString& folder);
    void setRelaunchProgram(const QString& path);
    void setDumpRecordPath(const QString& path);

    // Writes "dump_record/is_dump" and the time of this crash; true when the
    // previous recorded crash lies more than 60 seconds back and the record
    // could be written.
    bool writeDumpRecord(bool isDump);
    // Starts the uploader, then the client when writeDumpRecord allows it.
    void relaunchClient();

    // The dump folder in use; empty until a handler was installed.
    QString dumpFolder() const;

    // Environment variable that hands the access token to the restarted
    // client (command lines are readable by every local user).
    static QString accessTokenVariable();

    // Wall-clock seconds since 1970 for writeDumpRecord; empty restores the
    // system clock.
    void setClock(std::function<qint64()> clock);

private:
    QBreakpadHandler();
    ~QBreakpadHandler() override;
    Q_DISABLE_COPY(QBreakpadHandler)

    QBreakpadHandlerPrivate* d;
};
