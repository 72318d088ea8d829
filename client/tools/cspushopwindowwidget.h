#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

class IPageSink;
namespace PageBridge {
class Data;
template <class W>
struct Action;
}  // namespace PageBridge

// The shop window page where the teacher chooses the goods to present, over
// its own dimming mask. Its socket calls go to the server and their
// acknowledgements come back to the page. Deletes itself (and its mask) when
// closed. Main thread only.
class CSpuShopWindowWidget : public QWidget {
    Q_OBJECT

public:
    CSpuShopWindowWidget(int width, int height, const QString& url, QWidget* parent);
    ~CSpuShopWindowWidget() override;

    void requestGoodsList();
    void releaseWebView();

    IPageSink* webView() const { return m_webView; }
    const QStringList& callbackEvents() const { return m_callbackEvents; }

public slots:
    void onReceivedWebViewMessage(const QString& method, const QString& action,
                                  const QString& data);
    void onReceivedWebViewMessageWithCallback(const QString& method, const QString& action,
                                              const QString& data, const QString& msgUuid,
                                              const int& withoutCallback);
    void onSetSpuListAck(const QString& eventName, const QString& strJson, const QString& msgId);
    void onLoadEnd(bool ok);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    static const std::vector<PageBridge::Action<CSpuShopWindowWidget>>& pageActions();
    void onTokenExpired(const PageBridge::Data& data);
    void onOpenUrl(const PageBridge::Data& data);
    void onCloseShopWindow(const PageBridge::Data& data);

    IPageSink* m_webView = nullptr;
    QStringList m_callbackEvents;
};
