#pragma once

#include "records/courseinfo.h"

#include <QString>
#include <QWidget>

class CKtVoWebView;

// The frameless window of a lesson replay: the replay page in a web view, and
// the native side of its bridge (login info, tracking, marks, close). Close
// requests are handed to the owner through sigCloseReplayWidget; the window
// never closes itself.
class CReplayWidget : public QWidget {
    Q_OBJECT

public:
    CReplayWidget(int width, int height, const CourseInfo& info, QString url,
                  QWidget* parent = nullptr);
    ~CReplayWidget() override;

    void releaseWebView();
    void showWebView(bool visible);
    void loadUrl(const QString& url);

    CKtVoWebView* webView() const { return m_webView; }

signals:
    void sigCloseReplayWidget();

public slots:
    void onReceivedWebViewMessage(const QString& method, const QString& action,
                                  const QString& data);
    void onAddTagFinished(bool bSuccess, QString msg, QString filePath);

protected:
    bool event(QEvent* event) override;

private:
    void addMark(const QString& data);

    CourseInfo m_courseInfo;
    CKtVoWebView* m_webView = nullptr;
};
