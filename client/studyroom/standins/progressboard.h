#pragma once

#include <QList>
#include <QString>
#include <QWidget>

// Stand-in of the upload progress board until the study room area replaces
// it: a small window that counts its rows
// and answers "is uploading" with the lesson list a test gives it.
class ProgressBoard : public QWidget {
    Q_OBJECT

public:
    explicit ProgressBoard(QWidget* parent = nullptr);

    int itemCount() const { return m_rows.size(); }
    void addUploadItem(QString lessonId, QString type, QString lessonName);
    // Answers through sigReportIsUploading: the list, whether rows exist, uuid.
    void reportIsUploading(QString uuid);

    void setLessonList(const QString& list) { m_lessonList = list; }
    QStringList rows() const { return m_rows; }

signals:
    void sigUploadAllFinished();
    void sigUpdateBoardPos();
    void sigReportCancelUpload(QString lessonId, QString type);
    void sigReportIsUploading(QString list, bool uploading, QString uuid);
    void sigShowNoLessonToast();

private:
    QStringList m_rows;
    QString m_lessonList;
};
