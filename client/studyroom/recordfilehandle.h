#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

// Deletes old logs, crash dumps and recording day folders. Made on the main
// thread (which reads the number of days to keep), then moved to a thread of
// its own whose start runs clean() once.
class CRecordFileHandle : public QObject {
    Q_OBJECT

public:
    explicit CRecordFileHandle(QObject* parent = nullptr);
    ~CRecordFileHandle() override;

    int keepDays() const { return m_keepDays; }

    // Files of `folder` (not its subfolders) last modified more than `keepDays`
    // calendar days before `now`.
    static void deleteOldFiles(const QString& folder, int keepDays, const QDateTime& now);
    // Subfolders of `recordDir` created more than `keepDays` calendar days
    // before `now`, each with all it holds.
    static void deleteOldFolders(const QString& recordDir, int keepDays, const QDateTime& now);

public slots:
    void clean();

private:
    void cleanLogs();
    void cleanRecordFolders();

    int m_keepDays = 15;
};
