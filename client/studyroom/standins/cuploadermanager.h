#pragma once

#include <QObject>
#include <QSet>
#include <QString>

// Stand-in of the recorded-lesson upload manager until the study room area
// replaces it: knows the lessons a test gives it and logs the requests of the
// home window.
class CUploaderManager : public QObject {
    Q_OBJECT

public:
    static CUploaderManager* instance();

    void loadLessonFiles(const QString& recordDir);
    bool hasUploadItem(QString lessonId, QString type);
    // Answers through sigReportAbnormalLesson with the list set by the test.
    void doCheckAbnormalLesson(QString data, QString uuid);

    // Test seams: the queued lessons ("<id>/<type>") and the answer text of
    // doCheckAbnormalLesson.
    void setQueuedLessons(const QSet<QString>& lessons) { m_queued = lessons; }
    void setAbnormalAnswer(const QString& answer) { m_abnormalAnswer = answer; }

public slots:
    void onUploadBoardContinueUpload();
    void onUploadBoardResumeUpload();

signals:
    void sigReportAbnormalLesson(QString lesson, QString uuid);
    void sigRecordNormalLesson(QString lesson, QString type, QString lessonName);
    void sigIfUploadSuccess(QString lesson, QString type, bool isSuccess);
    void sigShowUploadBoard();
    void sigResumeUpload();
    // The classroom may quit once a recorded lesson was handed over normally.
    void sigRecordNormalQuitClassroom();

private:
    QSet<QString> m_queued;
    QString m_abnormalAnswer;
};
