#pragma once

#include <QString>
#include <QWidget>

class CKtVoWebView;

// The frameless tool window of an AI lesson's replay page. It answers the
// page's load notice with the login info and the lesson's recorded-live
// progress; a close request of the page has no owner to reach and is only
// logged.
class CAiReplayWidget : public QWidget {
    Q_OBJECT

public:
    CAiReplayWidget(int width, int height, QString url, QWidget* parent = nullptr);
    ~CAiReplayWidget() override;

    void releaseWebView();
    // The page gets the low 32 bits of the progress, as decimal text.
    void sendLiveProgress(int progress);

    CKtVoWebView* webView() const { return m_webView; }

public slots:
    void onReceivedWebViewMessage(const QString& method, const QString& action,
                                  const QString& data);

private:
    CKtVoWebView* m_webView = nullptr;
};
