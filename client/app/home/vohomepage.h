#pragma once

#include "cktvowebviewconfig.h"

#include <QObject>
#include <QPoint>
#include <QString>

#include <functional>

class QWidget;

// What the home window needs of its page: the web view's operations and
// signals. The window owns the page and its widget. A test puts a recording
// page in (CVoWindow::setPageFactory) to see what the window sends without a
// browser.
class VoHomePage : public QObject {
    Q_OBJECT

public:
    ~VoHomePage() override;

    virtual QWidget* view() = 0;
    virtual void setUrl(const QString& url) = 0;
    virtual void reload() = 0;
    virtual void setZoomFactor(double factor) = 0;
    virtual void sendMessageToJs(const QString& method, const QString& action,
                                 const QString& data) = 0;
    virtual void sendMessageToJsWithCallback(const QString& method, const QString& action,
                                             const QString& data, const QString& callbackId) = 0;

signals:
    void sigReceivedWebViewMessage(const QString& method, const QString& action,
                                   const QString& data);
    void sigReceivedWebViewMessageWithCallback(const QString& method, const QString& action,
                                               const QString& data, const QString& callbackId,
                                               const int& withoutCallback);
    void sigLoadEnd(bool ok);
    void sigCloseClicked();
    void sigPosChanged(QPoint newTopLeft);
};

// Makes the page for a URL inside `parent` with the window's view options.
using VoHomePageFactory = std::function<VoHomePage*(const QString& url, QWidget* parent,
                                                    const CKtVoWebViewConfig& config)>;

// The real page: a CKtVoWebView.
VoHomePage* createWebViewHomePage(const QString& url, QWidget* parent,
                                  const CKtVoWebViewConfig& config);
