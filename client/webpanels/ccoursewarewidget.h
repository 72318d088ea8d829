#pragma once

#include <QString>
#include <QWidget>

// Stand-in of the courseware web panel until the web panels area replaces
// it: a plain widget of the given size that keeps the last URL and logs what
// it would load and send to the page; it loads nothing.
class CCoursewareWidget : public QWidget {
    Q_OBJECT

public:
    CCoursewareWidget(int width, int height, int flag, QWidget* parent = nullptr);

    void loadUrl(const QString& url);
    void releaseWebView();
    void setWebViewVisible(bool visible);
    void sendLessonStateToJs();
    void sendIssueExamPaperToJs(const QString& examId);
    void sendCloseExamToJs();
    void sendStartSelfStudyRoomToJs(int first, int second, int third);
    void updateTheme();

    QString url() const { return m_url; }

public slots:
    void onSendPaletteMessage(QString type, QString data);
    void onSendJsMessageToWebView(QString eventType, QString data);

signals:
    void sigOrxPageNoGet(int pageCount);
    void sigPptSwitchPage(int page);
    void sigGetCurrentPalettMsg();
    void sigClassroomExamStatusChanged();
    void sigSelfStudyRoomStatusChanged(bool started);
    void sigCloseAnswerRank();

private:
    QString m_url;
};
