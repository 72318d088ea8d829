#pragma once

// The page sink of the web-panel tests: a plain widget in place of the web
// view that records every call the page widget makes (with the thread it was
// made on) and lets a test speak as the page. Shared by the web-panel, the
// classroom, the area and the start-up suites, which make page widgets
// without a browser.
#include "ipagesink.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVector>
#include <QWidget>

namespace WebPanelsTest {

struct SinkCall {
    QString op;  // the IPageSink member
    QString method;
    QString action;
    QString data;  // also the URL of loadUrl
    QString msgUuid;
    double factor = 0;  // setZoomFactor
    bool mainThread = true;
    // "op|method|action|data|msgUuid" (pushes), "op|data" (loadUrl), "op" (others).
    QString text() const {
        if (op == QLatin1String("sendMessageToJs"))
            return QStringList{op, method, action, data}.join('|');
        if (op == QLatin1String("sendMessageToJsWithCallback"))
            return QStringList{op, method, action, data, msgUuid}.join('|');
        if (op == QLatin1String("loadUrl")) return op + '|' + data;
        if (op == QLatin1String("setZoomFactor")) return op + '|' + QString::number(factor);
        return op;
    }
};

class PageSinkRecorder : public IPageSink {
public:
    PageSinkRecorder(const QString& url, QWidget* parent, const CKtVoWebViewConfig& config)
        : m_view(new QWidget(parent)), m_firstUrl(url), m_config(config) {
        setParent(parent);
    }
    ~PageSinkRecorder() override { delete m_view.data(); }

    // Every page widget gets a recorder from now on; uninstall() brings the
    // web view back.
    static void install() {
        setPageSinkFactory([](const QString& url, QWidget* parent, const CKtVoWebViewConfig& c) {
            return new PageSinkRecorder(url, parent, c);
        });
    }
    static void uninstall() { setPageSinkFactory(PageSinkFactory()); }
    // The recorder of a page widget (its view may sit in a container), or null.
    static PageSinkRecorder* of(const QWidget* pageWidget) {
        if (!pageWidget) return nullptr;
        for (IPageSink* sink : pageWidget->findChildren<IPageSink*>()) {
            if (auto* recorder = dynamic_cast<PageSinkRecorder*>(sink)) return recorder;
        }
        return nullptr;
    }

    QWidget* view() override { return m_view; }
    void loadUrl(const QString& url) override { note("loadUrl", {}, {}, url); }
    void reload() override { note("reload"); }
    void releaseWebView() override { note("releaseWebView"); }
    void setZoomFactor(double factor) override { note("setZoomFactor", {}, {}, {}, {}, factor); }
    void appThemeColorChanged() override { note("appThemeColorChanged"); }
    void sendMessageToJs(const QString& method, const QString& action,
                         const QString& data) override {
        note("sendMessageToJs", method, action, data);
    }
    void sendMessageToJsWithCallback(const QString& method, const QString& action,
                                     const QString& data, const QString& msgUuid) override {
        note("sendMessageToJsWithCallback", method, action, data, msgUuid);
    }

    // The page's side.
    void page(const QString& method, const QString& action, const QString& data) {
        emit sigReceivedWebViewMessage(method, action, data);
    }
    void pageToQt(const QString& action, const QString& data = QString()) {
        page(QStringLiteral("sendMessageToQt"), action, data);
    }
    void pageCall(const QString& method, const QString& action, const QString& data,
                  const QString& msgUuid = QString(), int withoutCallback = 0) {
        emit sigReceivedWebViewMessageWithCallback(method, action, data, msgUuid, withoutCallback);
    }
    void loadEnd(bool ok) { emit sigLoadEnd(ok); }

    QVector<SinkCall> calls() const {
        QMutexLocker lock(&m_mutex);
        return m_calls;
    }
    QStringList texts() const {
        QStringList out;
        for (const SinkCall& c : calls()) out << c.text();
        return out;
    }
    // The calls of one member, or the pushes and answers of one action.
    QVector<SinkCall> callsOf(const QString& op) const {
        QVector<SinkCall> out;
        for (const SinkCall& c : calls())
            if (c.op == op) out << c;
        return out;
    }
    QVector<SinkCall> withAction(const QString& action) const {
        QVector<SinkCall> out;
        for (const SinkCall& c : calls())
            if (c.action == action) out << c;
        return out;
    }
    bool allOnMainThread() const {
        for (const SinkCall& c : calls())
            if (!c.mainThread) return false;
        return true;
    }
    QStringList loadedUrls() const {
        QStringList out;
        for (const SinkCall& c : callsOf(QStringLiteral("loadUrl"))) out << c.data;
        return out;
    }
    void clear() {
        QMutexLocker lock(&m_mutex);
        m_calls.clear();
    }
    QString firstUrl() const { return m_firstUrl; }
    const CKtVoWebViewConfig& config() const { return m_config; }

private:
    void note(const char* op, const QString& method = QString(), const QString& action = QString(),
              const QString& data = QString(), const QString& msgUuid = QString(),
              double factor = 0) {
        SinkCall call;
        call.op = QLatin1String(op);
        call.method = method;
        call.action = action;
        call.data = data;
        call.msgUuid = msgUuid;
        call.factor = factor;
        call.mainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        QMutexLocker lock(&m_mutex);
        m_calls.append(call);
    }

    // The parent may delete the view first.
    QPointer<QWidget> m_view;
    QString m_firstUrl;
    CKtVoWebViewConfig m_config;
    mutable QMutex m_mutex;
    QVector<SinkCall> m_calls;
};

}  // namespace WebPanelsTest
