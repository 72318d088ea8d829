#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>

// Deletes old logs, crash dumps and recording day folders. Made on the main
// thread (which reads the number of days to keep and the folders), then moved
// to a thread of its own whose start runs clean() once.
class CRecordFileHandle : public QObject {
    Q_OBJECT

public:
    explicit CRecordFileHandle(QObject* parent = nullptr);
    ~CRecordFileHandle() override;

    int keepDays() const { return m_keepDays; }

    // The one age rule of files and day folders: more than `keepDays`
    // calendar days lie between `then` and `today`. An invalid date is never old.
    static bool isOld(const QDate& then, const QDate& today, int keepDays);

    // Files of `folder` (not its subfolders) last modified more than `keepDays`
    // calendar days before `now`.
    static void deleteOldFiles(const QString& folder, int keepDays, const QDateTime& now);
    // Day folders ("yyyy-MM-dd") of `recordDir` dated more than `keepDays`
    // calendar days before `now`, each with all it holds, unless a recording
    // in it still has an upload checkpoint under `checkpointRoot`.
    static void deleteOldFolders(const QString& recordDir, int keepDays, const QDateTime& now,
                                 const QString& checkpointRoot);

    // The day a record-directory entry stands for; invalid unless the name is
    // a real local date in the form the recordings are filed under.
    static QDate dayOfFolderName(const QString& name);

public slots:
    void clean();

private:
    void cleanLogs();
    void cleanRecordFolders();

    int m_keepDays = 15;
    QString m_programFolder;
    QString m_recordDir;
    QString m_checkpointRoot;
};
