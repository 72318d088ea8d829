#pragma once

#include "ipagesink.h"
#include "records/devicerecords.h"
#include "toolcontrolwidget.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

// The support-ticket chat: the services' work-order page in a web view inside
// the work-order chat frame beside the classroom. The page may close the chat
// or ask for a screenshot of the classroom for its ticket; the saved
// screenshot's reply goes back to it. Main thread.
class CWorkOrderChatWidget : public CToolControlWidget<QWidget> {
    Q_OBJECT

public:
    CWorkOrderChatWidget(const WorkOrderChatInfo& info, const QSize& size,
                         QWidget* parent = nullptr);
    ~CWorkOrderChatWidget() override;

    // The page's address: the work-order base with role, version, platform
    // and group, each value percent-encoded.
    static QString pageUrl(const QString& base, const QString& role, const QString& version,
                           const QString& groupId);

    void loadUrl(const QString& url);
    void releaseWebView();
    void setWebViewVisible(bool visible);

    int ticketId() const { return m_ticketId; }
    IPageSink* webView() const { return m_webView; }

public slots:
    void onScreenShotAck(QString strJson);
    void onReceivedWebViewMessage(QString method, QString action, QString data);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_ticketId = -1;
    QPointer<IPageSink> m_webView;
};
