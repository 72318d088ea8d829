#pragma once

#include "cktvowebviewconfig.h"
#include "ktvowebview_global.h"

#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

class CCefWebViewWidget;
class QLabel;
class QPushButton;

// The widget every client page lives in. It covers the page with a loading
// panel until the page says "onLoadSuccess", gives up after 30 s with a
// refresh panel, relays the page's calls to its owner as signals and sends the
// page's whiteboard data straight to the classroom connection.
//
// Main thread. Public operations called from another thread are queued to it
// with copies of their arguments.
class KTVOWEBVIEW_EXPORT CKtVoWebView : public QWidget {
    Q_OBJECT

public:
    // Starts loading url at once (nothing for an empty one: the bare cover
    // stays until loadUrl).
    CKtVoWebView(const QString& url, QWidget* parent, CKtVoWebViewConfig config);
    ~CKtVoWebView() override;

    void loadUrl(const QString& url);
    void setUrl(const QString& url);
    void reload();
    // Closes the browser; the widget stays and every later operation does
    // nothing.
    void releaseWebView();
    // Fires the page's listeners of `method` with an event named `action`
    // whose property "data" is `data`.
    void sendMessageToJs(const QString& method, const QString& action, const QString& data);
    // Answers the page's oldest waiting call of this name (`method`) and
    // method (`action`); the page does not see msgUuid.
    void sendMessageToJsWithCallback(const QString& method, const QString& action,
                                     const QString& data, const QString& msgUuid);
    // Reach the browser, which offers neither: they do nothing.
    void setZoomFactor(double factor);
    void clearHttpCache();
    // Takes the session theme's cover and text colours.
    void appThemeColorChanged();

signals:
    void sigReceivedWebViewMessage(const QString& method, const QString& action,
                                   const QString& data);
    void sigReceivedWebViewMessageWithCallback(const QString& method, const QString& action,
                                               const QString& data, const QString& msgUuid,
                                               const int& withoutCallback);
    void sigLoadEnd(bool ok);
    void sigCloseClicked();
    void sigPosChanged(QPoint newTopLeft);

protected slots:
    void onReceivedWebViewMessage(const QString& method, const QString& action,
                                  const QString& data);
    void onReceivedWebViewMessageWithCallback(const QString& method, const QString& action,
                                              const QString& data, const QString& msgUuid,
                                              const int& withoutCallback);
    void onWebViewLoadEnd(bool ok);
    void onBtRefreshClicked();
    void onLoadTimeout();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class CKtVoWebViewTestAccess;

    void closeBrowser();
    void startLoad();
    void loadSucceeded();
    void forgetCover();
    void ensureCover();
    void showLoadingPanel();
    void showTimeoutPanel();
    void createLoadingPanel();
    void createRefreshPanel();
    void layoutChildren();
    bool large() const { return m_config.embedded == 0; }

    QPoint m_pressPos{0, -1};
    bool m_dragging = false;
    int m_dragStripHeight = 40;
    CKtVoWebViewConfig m_config;
    QWidget* m_cover = nullptr;
    QPushButton* m_closeButton = nullptr;
    QLabel* m_logoLabel = nullptr;
    QWidget* m_loadingWidget = nullptr;
    QLabel* m_loadingText = nullptr;
    QWidget* m_refreshWidget = nullptr;
    QLabel* m_refreshImage = nullptr;
    QLabel* m_refreshTitle = nullptr;
    QLabel* m_refreshSubtitle = nullptr;
    QPushButton* m_refreshButton = nullptr;
    CCefWebViewWidget* m_browserView = nullptr;
    QTimer m_loadTimer;
    bool m_shownOnce = false;
    bool m_loadEnded = false;
    bool m_loadSucceeded = true;
    QString m_url;
    // Counts load starts: a cover removal scheduled for one load must not
    // remove the cover of the next.
    quint64 m_loadNumber = 0;
};
