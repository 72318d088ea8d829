#pragma once

#include "ipagesink.h"
#include "pagebridge.h"

#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

// The chat tab of the classroom: the lesson service's chat page in a web view,
// tied to the client. It answers the page's own requests (log-in data,
// tracking, screenshots, picture preview, praise, red packets, stage and voice
// control of students, the emotion picker, chat switch acknowledgements),
// relays the page's signalling calls and pushes acknowledgements, chat events
// and user connections back to it. Main thread.
class CChatWidget : public QWidget {
    Q_OBJECT

public:
    // socketEnabled ties the page to signalling (the classroom's chat); it
    // never changes.
    CChatWidget(int width, int height, bool socketEnabled, QWidget* parent = nullptr);
    CChatWidget(int width, int height, bool socketEnabled, const QString& url,
                QWidget* parent = nullptr);
    ~CChatWidget() override;

    void loadUrl(const QString& url);
    // Called after loadUrl by the classroom; nothing to do.
    void setLoaded();
    void releaseWebView();
    void fitWebViewToSize();
    void updateTheme();
    void sendLessonStateToJs();
    void sendChatTabActiveToJs();

    IPageSink* webView() const { return m_webView; }
    QStringList callbackActions() const { return m_callbackActions; }
    bool socketEnabled() const { return m_socketEnabled; }

public slots:
    // The stage and voice lists: a callback answer to the page's
    // "stuOnTableAndMic" when asCallback, else a push.
    void sendOnTableAndMicToJs(bool asCallback, const QString& msgUuid);
    void onBtRefreshClicked();

    void onReceivedWebViewMessage(const QString& method, const QString& action,
                                  const QString& data);
    void onReceivedWebViewMessageWithCallback(const QString& method, const QString& action,
                                              const QString& data, const QString& msgUuid,
                                              const int& withoutCallback);
    void onLoadEnd(bool bOK);
    void onReceivedChatMessageAck(QString eventName, QString strJson, QString msgId);
    void onReceivedChatMessageEvent(QString eventName, QString strJson);
    void onUserConnectStatusEvent(QString eventName, QString json);
    void onStartScreenshot(QString filePath, int width, int height);
    void onUploadImageFinished(QString message, QString id);
    void onScreenshot(const QString& eventName, const QString& strJson);
    void onReceivedUserSendRedPacketMessage(QString uid, QString userName, QPoint chatPos);

signals:
    void sigReceivedChatMessage();
    void sigReceivedCheckUpdateMessage();
    void sigReceivedUserPraiseMessage(QString uid);
    void sigReceivedUserSendRedPacketMessage(QString uid, QString userName, QPoint chatPos);
    void sigReceivedShowEmojiPanel(bool show);
    void sigReceivedProhibitChatAck(bool all, QString userId, bool on);

private:
    using Data = PageBridge::Data;

    void initWebView(int width, int height, const QString& url);
    static const std::vector<PageBridge::Action<CChatWidget>>& pageActions();

    // The page's own requests, one per row of its table.
    void onChatScreenShot(const Data& data);
    void onPreviewImage(const Data& data);
    void onReSendImage(const Data& data);
    void onShowUpdateTips(const Data& data);
    void onUserPraise(const Data& data);
    void onUserSendRedPacket(const Data& data);
    void onStuOnTable(const Data& data);
    void onStuOnMic(const Data& data);
    void onShowEmojiPanel(const Data& data);
    void onOffChatAck(const Data& data);
    void onOnChatAck(const Data& data);
    void prohibitChatAck(const Data& data, bool on);

    QPointer<IPageSink> m_webView;
    // Every signalling action the page has sent with a callback; grows only.
    QStringList m_callbackActions;
    bool m_socketEnabled;
};
