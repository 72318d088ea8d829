#pragma once

#include "cktvowebviewconfig.h"

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

// What a classroom page widget needs of its page: the web view's operations
// and the page's three signals. In the client it is a CKtVoWebView; a test
// puts a recorder in its place (setPageSinkFactory) to see every call without
// a browser. The page widget owns the sink and its view.
class IPageSink : public QObject {
    Q_OBJECT

public:
    ~IPageSink() override;

    // The widget that shows the page, a child of the page widget.
    virtual QWidget* view() = 0;
    virtual void loadUrl(const QString& url) = 0;
    virtual void reload() = 0;
    virtual void releaseWebView() = 0;
    virtual void setZoomFactor(double factor) = 0;
    virtual void appThemeColorChanged() = 0;
    virtual void sendMessageToJs(const QString& method, const QString& action,
                                 const QString& data) = 0;
    virtual void sendMessageToJsWithCallback(const QString& method, const QString& action,
                                             const QString& data, const QString& msgUuid) = 0;

signals:
    void sigReceivedWebViewMessage(const QString& method, const QString& action,
                                   const QString& data);
    void sigReceivedWebViewMessageWithCallback(const QString& method, const QString& action,
                                               const QString& data, const QString& msgUuid,
                                               const int& withoutCallback);
    void sigLoadEnd(bool ok);
};

// Makes the sink of a page at `url` inside `parent` with the page's view
// options; the sink is parented to `parent` as well.
using PageSinkFactory = std::function<IPageSink*(const QString& url, QWidget* parent,
                                                 const CKtVoWebViewConfig& config)>;

// The factory every page widget uses from now on; an empty one brings the
// web view back. Main thread.
void setPageSinkFactory(PageSinkFactory factory);
IPageSink* createPageSink(const QString& url, QWidget* parent, const CKtVoWebViewConfig& config);
