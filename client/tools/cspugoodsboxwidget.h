#pragma once

#include "toolcontrolwidget.h"

#include <QColor>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <vector>

class IPageSink;
namespace PageBridge {
class Data;
template <class W>
struct Action;
}  // namespace PageBridge

// The goods box page beside the floating goods button: lists the chosen
// goods, with an arrow on its left strip that points at the button. Follows
// the classroom window's visibility; deletes itself when closed. Main thread.
class CSpuGoodsBoxWidget : public CToolControlWidget<QWidget> {
    Q_OBJECT

public:
    static constexpr int kArrowWidth = 8;

    CSpuGoodsBoxWidget(int width, int height, const QString& url, QWidget* parent);
    ~CSpuGoodsBoxWidget() override;

    void updateGoodsBoxData();
    void setArrowPoint(const QPoint& globalPoint);
    void setArrowHeight(int height);
    void releaseWebView();

    QPoint arrowPoint() const { return m_arrowPoint; }
    IPageSink* webView() const { return m_webView; }

public slots:
    void onReceivedWebViewMessage(const QString& method, const QString& action,
                                  const QString& data);
    void onReceivedWebViewMessageWithCallback(const QString& method, const QString& action,
                                              const QString& data, const QString& msgUuid,
                                              const int& withoutCallback);
    void onLoadEnd(bool ok);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    static const std::vector<PageBridge::Action<CSpuGoodsBoxWidget>>& pageActions();
    void onTokenExpired(const PageBridge::Data& data);
    void onOpenUrl(const PageBridge::Data& data);
    void onGoodsBoxSend(const PageBridge::Data& data);

    IPageSink* m_webView = nullptr;
    QPoint m_arrowPoint{0, 0};
    int m_arrowWidth = kArrowWidth;
    int m_arrowHeight = 15;
    QColor m_arrowColor{253, 253, 253, 255};
};
