#pragma once

#include "kttime.h"
#include "uploadpopup.h"

#include <QLabel>
#include <QList>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QString>
#include <QWidget>

class QScrollArea;
class QVBoxLayout;

// One lesson row of the upload board: icon, name, status, cancel, progress.
class ProgressBar : public QWidget {
    Q_OBJECT

public:
    explicit ProgressBar(QWidget* parent = nullptr);

    QLabel* iconLabel() const { return m_iconLabel; }
    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* statusLabel() const { return m_statusLabel; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QProgressBar* progressBar() const { return m_progressBar; }

    void setLessonId(const QString& lessonId) { m_lessonId = lessonId; }
    void setType(const QString& type) { m_type = type; }
    QString lessonId() const { return m_lessonId; }
    QString type() const { return m_type; }

signals:
    void sigUploadCanceled(QString lesson, QString type);

private:
    QPointer<QLabel> m_iconLabel;
    QPointer<QLabel> m_nameLabel;
    QPointer<QLabel> m_statusLabel;
    QPointer<QPushButton> m_cancelButton;
    QPointer<QProgressBar> m_progressBar;
    QPointer<QWidget> m_frame;
    QString m_lessonId;
    QString m_type;
};

// The floating board of the lessons waiting for or in their upload, one row
// each, uploaded one at a time in row order; main thread.
class ProgressBoard : public QWidget {
    Q_OBJECT

public:
    explicit ProgressBoard(QWidget* parent = nullptr);
    ~ProgressBoard() override;

    void addUploadItem(QString lessonId, QString type, QString lessonName);
    // Answers through sigReportIsUploading: the rows as a compact array, whether any exist, uuid.
    void reportIsUploading(QString uuid);
    int itemCount() const { return m_rows.size(); }

    QList<ProgressBar*> bars() const { return m_rows; }
    QWidget* mainWidget() const { return m_mainWidget; }
    QLabel* headerLabel() const { return m_headerLabel; }
    QLabel* headerTip() const { return m_headerTip; }
    UploadPopup* cancelPopup() const { return m_cancelPopup; }
    bool isUploading() const { return m_uploading; }
    // The finished row's timer slot.
    void removeFinishedRow();

public slots:
    void onShowLessonProgress(float progress, CKtTime time);
    void onLessonUploadFinished(bool isSuccess, QString errorMess);
    void onUpdateBoard(int pos);
    void onUploadCanceled(QString lessonId, QString type);

signals:
    void sigUpdateBoardPos();
    void sigUploadAllFinished();
    void sigReportCancelUpload(QString lesson, QString type);
    void sigReportIsUploading(QString str, bool isUploading, QString uuid);
    void sigUploadBoardResumeUpload();
    void sigUploadBoardCancelUpload();
    void sigUploadBoardContinueUpload();
    void sigShowNoLessonToast();

private:
    void initUI();
    void initStyle();
    void growForNewRow();
    void placeScrollArea();
    void startNextUpload();
    // The header while a lesson is up or waits, or once the last one is up.
    void showHeader(bool uploading);
    void closeCancelPopup();
    void cancelLessonUpload(const QString& lessonId, const QString& type);

    QList<ProgressBar*> m_rows;
    QPointer<UploadPopup> m_cancelPopup;
    bool m_uploading = false;
    // The first row has finished and shows its result until its removal.
    bool m_finishedRowShown = false;
    QWidget* m_mainWidget = nullptr;
    QLabel* m_headerLabel = nullptr;
    QLabel* m_headerTip = nullptr;
    QScrollArea* m_scrollArea = nullptr;
    QVBoxLayout* m_rowLayout = nullptr;
};

// A single-file upload dialog in the prompt's style; nothing opens it yet.
class ProgressDlg : public QWidget {
    Q_OBJECT

public:
    ProgressDlg(int width, int height, QWidget* parent = nullptr);

    QPushButton* cancelButton() const { return m_cancelButton; }
    QProgressBar* progressBar() const { return m_progressBar; }
    QLabel* fileLabel() const { return m_fileLabel; }
    QLabel* successLabel() const { return m_successLabel; }

signals:
    void sigUploadCancel();

private:
    QProgressBar* m_progressBar = nullptr;
    QLabel* m_fileLabel = nullptr;
    QLabel* m_successLabel = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
