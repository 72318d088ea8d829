#pragma once

#include "ipagesink.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QMouseEvent;

// The little blackboard's window content: a title row with the page controls
// and the blackboard page in a web view, bridged to the signalling facade's
// flexible-blackboard requests and events (none in a recorded-lesson room).
// Pages are 0-based on the wire, 1-based on screen, 0 to 49. Main thread.
class CBlackBoardWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 670;
    static constexpr int kHeight = 433;
    static constexpr int kLastPage = 49;

    explicit CBlackBoardWidget(QWidget* parent = nullptr);
    ~CBlackBoardWidget() override;

    void setSeq(int seq) { m_seq = seq; }
    // The page without touching its label.
    void setPage(int page);
    int seq() const { return m_seq; }
    int page() const { return m_page; }
    IPageSink* webView() const { return m_webView; }
    QStringList callbackActions() const { return m_callbackActions; }
    QLabel* pageLabel() const { return m_pageLabel; }

    // A page number in 0 to 49; one log line naming `what` when it was not.
    static int clampPage(int page, const char* what);

public slots:
    void onSetPage(int num, int page);
    void onReportToJsOpenBlackBoard(int num, int page);
    void onReportToJsSwitchBlackBoard(int num, int page);
    void onReportToJsSwitchBlackBoardTool(QString event, QString str);
    void onReportToJsGetPage(QString str, QString uuid);
    void onReceivedWebViewMessage(const QString& method, const QString& action,
                                  const QString& data);
    void onReceivedWebViewMessageWithCallback(const QString& method, const QString& action,
                                              const QString& data, const QString& msgUuid,
                                              const int& withoutCallback);
    void onReceivedLittleBlackBoardAck(QString eventName, QString strJson, QString msgId);
    void onReceivedLittleBlackBoardEvent(QString eventName, QString strJson);

signals:
    // Declared for the board's callers; nothing raises it.
    void sigPageChanged(int page);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void initUI();
    void sendAction(const QString& action, const QString& data);
    void turnPage(int step);
    // The page's arguments of a flexible-blackboard request, their seq and
    // page checked; false after one log line when they must not go.
    static bool checkRelay(const QString& action, QString& data);

    QPointer<IPageSink> m_webView;
    QWidget* m_centerWidget = nullptr;
    // Every signalling action the page has sent with a callback; grows only.
    QStringList m_callbackActions;
    QLabel* m_pageLabel = nullptr;
    qint16 m_titleHeight = 49;
    int m_page = 0;
    int m_seq = 0;
    bool m_pressed = false;
    bool m_socketConnected = false;
};
