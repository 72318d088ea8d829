#pragma once

// Shared helpers of the web view tests: reach into a view (its cover, panels,
// timer and protected slots), record its signals, and a fixture that leaves
// the session and the library as a fresh process has them.

#include "ccefwebviewwidget.h"
#include "cktvowebview.h"
#include "cktvowebviewconfig.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <list>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{' << l.join(QStringLiteral(", ")).toStdString() << '}';
}

class CKtVoWebViewTestAccess {
public:
    explicit CKtVoWebViewTestAccess(CKtVoWebView* view) : v(view) {}

    QWidget* cover() const { return v->m_cover; }
    QPushButton* closeButton() const { return v->m_closeButton; }
    QLabel* logo() const { return v->m_logoLabel; }
    QWidget* loading() const { return v->m_loadingWidget; }
    QLabel* loadingText() const { return v->m_loadingText; }
    QWidget* refresh() const { return v->m_refreshWidget; }
    QLabel* refreshImage() const { return v->m_refreshImage; }
    QLabel* refreshTitle() const { return v->m_refreshTitle; }
    QLabel* refreshSubtitle() const { return v->m_refreshSubtitle; }
    QPushButton* refreshButton() const { return v->m_refreshButton; }
    QWidget* browserView() const { return v->m_browserView; }
    cef::BrowserSetting browserSetting() const { return v->m_browserView->browserSetting(); }
    const QTimer& loadTimer() const { return v->m_loadTimer; }
    const CKtVoWebViewConfig& config() const { return v->m_config; }
    QString url() const { return v->m_url; }

    void pageMessage(const QString& method, const QString& action, const QString& data) const {
        v->onReceivedWebViewMessage(method, action, data);
    }
    void pageCall(const QString& method, const QString& action, const QString& data,
                  const QString& msgUuid, int withoutCallback) const {
        v->onReceivedWebViewMessageWithCallback(method, action, data, msgUuid, withoutCallback);
    }
    void loadTimeout() const { v->onLoadTimeout(); }
    void refreshClicked() const { v->onBtRefreshClicked(); }

private:
    CKtVoWebView* v;
};

namespace KtVoWebViewTest {

// A page that never reports its load.
inline const QString kQuietPage = QStringLiteral("qrc:/webviewtest/pages/quiet.html");

// Waits with events flowing, bounded by ms scaled by KTVO_TEST_TIME_SCALE.
int ceiling(int ms);
bool waitFor(const std::function<bool()>& done, int ms = 30000);

// The large loading animation is read beside the program, as installed:
// copies it into the test's program folder.
void installLoadingAnimation();

// A view with a record of its signals.
struct Probe {
    QList<bool> loadEnds;
    QStringList messages;  // "method|action|data"
    QStringList calls;     // "method|action|data|msgUuid|withoutCallback"
    int closeClicks = 0;
    QList<QPoint> positions;
    // Last, so that it goes first.
    std::unique_ptr<CKtVoWebView> view;

    CKtVoWebViewTestAccess access() const { return CKtVoWebViewTestAccess(view.get()); }
    QStringList messagesWith(const QString& action) const;
};

class WebViewTest : public ::testing::Test {
protected:
    void SetUp() override;
    // Closes the views and waits until the browser library may shut down.
    void TearDown() override;

    Probe& open(const QString& url, const CKtVoWebViewConfig& config = CKtVoWebViewConfig());

    std::list<Probe> probes;
};

}  // namespace KtVoWebViewTest
