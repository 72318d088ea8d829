#pragma once

#include <QString>
#include <QWidget>

// Stand-in of the chat web panel until the web panels area replaces it: a
// plain widget of the given size that keeps the last URL and logs what it
// would load and send to the page; it loads nothing.
class CChatWidget : public QWidget {
    Q_OBJECT

public:
    CChatWidget(int width, int height, int flag, QWidget* parent = nullptr);

    void loadUrl(const QString& url);
    // An empty hook.
    void setLoaded();
    void releaseWebView();
    void fitWebViewToSize();
    void sendLessonStateToJs();
    // The stage and microphone lists for the chat page.
    void sendOnTableAndMicToJs(bool onTable, const QString& userIds);
    void sendChatTabActiveToJs();
    void updateTheme();

    QString url() const { return m_url; }

signals:
    void sigReceivedChatMessage(QString message);
    void sigReceivedCheckUpdateMessage(QString message);
    void sigReceivedUserPraiseMessage(QString userId);
    void sigReceivedShowEmojiPanel();
    void sigReceivedProhibitChatAck(bool success, QString text, bool prohibited);

private:
    QString m_url;
};
