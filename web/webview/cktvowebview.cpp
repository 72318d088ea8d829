/*
 * Runs the load cycle of one embedded page and keeps a cover widget above the browser widget until
 * that cycle ends. Constructor, loadUrl, setUrl and reload all enter through startLoad, which
 * raises m_loadNumber, shows the loading panel and arms the timer. The cycle ends in loadSucceeded
 * or onLoadTimeout, and m_loadEnded lets only the first of them count. The cover owns its panels,
 * is dropped after a success and is built anew by ensureCover when needed again. A null
 * m_browserView marks a released view, and the operations that need the browser check it first.
 */
#include "cktvowebview.h"

#include "ccefwebviewwidget.h"
#include "core/csocketcontrol.h"
#include "forward/csocketforwardemitter.h"
#include "internal/loggableurl.h"
#include "internal/webviewlibrary.h"
#include "session/ktvocore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMovie>
#include <QPushButton>
#include <QThread>

#include <utility>

namespace {

constexpr int kLoadTimeoutMs = 30000;
// Used for both ways of dropping the cover: after a success, and after the first show of a view
// that held its cover.
constexpr int kCoverRemovalDelayMs = 1000;

const QString kWhiteboardMethod = QStringLiteral("aulin_socket");
// The page's spelling of the action is matched without case, but the server
// knows the event by this name only.
const QString kWhiteboardEvent = QStringLiteral("whiteboard_data");

const QString kCoverStyle = QStringLiteral("QWidget{background-color:%1;}");
const QString kHintLabelStyle =
    QStringLiteral("QLabel{background:transparent;font-size:14px;font-weight:500;color:%1;}");
const QString kRoundButtonStyle =
    QStringLiteral("QPushButton{border-radius:18px;background-color:rgba(0,0,0,0.1);color:%1;}");
const QString kTransparentLabelStyle = QStringLiteral("QLabel{background:transparent;}");

// Both code points lie in Unicode's private use area, so they give the intended picture only in
// the icon font, never in an ordinary text font.
constexpr char16_t kCloseGlyph = 0xE653;
constexpr char16_t kRefreshGlyph = 0xE6FC;

// Runs fn on the object's own thread later, with what it captured, when the
// caller is on another one.
template <typename Fn>
bool postedToOwnThread(QObject* self, Fn&& fn) {
    // False means the caller is on the right thread and must carry on; true means the work is
    // queued and the caller must return at once. The queued lambda calls the same method again,
    // which then gets false here. Since self is the context object, a call still queued when self
    // is destroyed is dropped.
    if (QThread::currentThread() == self->thread()) return false;
    QMetaObject::invokeMethod(self, std::forward<Fn>(fn), Qt::QueuedConnection);
    return true;
}

QLabel* centredLabel(QWidget* parent, const QRect& geometry, const QString& style) {
    auto* label = new QLabel(parent);
    label->setGeometry(geometry);
    label->setStyleSheet(style);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Integer halves: a 200 x 70 panel on an 800 x 600 cover goes to (300, 265). On a cover smaller
// than the panel the offsets turn negative and the panel is cut evenly on both sides. A panel not
// created yet is skipped.
void centreOn(QWidget* panel, const QWidget* cover) {
    if (!panel || !cover) return;
    panel->move((cover->width() - panel->width()) / 2, (cover->height() - panel->height()) / 2);
}

bool loadingPanelsHidden() {
    return CKtVoCore::instance()->m_appConfig.hideWebLoading;
}

}  // namespace

CKtVoWebView::CKtVoWebView(const QString& url, QWidget* parent, CKtVoWebViewConfig config)
    : QWidget(parent), m_config(std::move(config)) {
    // The result may be another object than the one in m_config, because the library keeps one for
    // all views.
    QObject* const browserObject = KtVoWebView::Internal::keepBrowserObject(m_config.browserObject);
    resize(200, 200);
    m_url = url;

    cef::BrowserSetting setting;
    setting.hostMode = 1;
    setting.osrFrameRate = KtVoWebView::Internal::osrFrameRate();
    setting.browserObject = browserObject;
    setting.browserFlag1 = m_config.browserFlag1;
    setting.browserFlag2 = m_config.browserFlag2;
    m_browserView = new CCefWebViewWidget(m_url, this, setting);
    m_browserView->setGeometry(rect());

    connect(m_browserView, &CCefWebViewWidget::sigReceivedWebViewMessage, this,
            &CKtVoWebView::onReceivedWebViewMessage);
    connect(m_browserView, &CCefWebViewWidget::sigReceivedWebViewMessageWithCallback, this,
            &CKtVoWebView::onReceivedWebViewMessageWithCallback);
    connect(m_browserView, &CCefWebViewWidget::sigLoadEnd, this, &CKtVoWebView::onWebViewLoadEnd);
    m_loadTimer.setSingleShot(true);
    m_loadTimer.setInterval(kLoadTimeoutMs);
    connect(&m_loadTimer, &QTimer::timeout, this, &CKtVoWebView::onLoadTimeout);

    // The page is never seen before it says it has loaded, panels or not.
    ensureCover();
    // Shown even when the configuration hides the loading panels. With an empty url no timer is
    // armed either, so the bare cover stays without a time-out until a load is started.
    m_cover->show();

    if (!url.isEmpty()) startLoad();
}

// Never queued: the view goes now, on its own thread.
CKtVoWebView::~CKtVoWebView() {
    closeBrowser();
}

// Differs from setUrl only in the browser call. m_url is kept for the time-out's log line.
void CKtVoWebView::loadUrl(const QString& url) {
    if (postedToOwnThread(this, [this, url] { loadUrl(url); })) return;
    if (!m_browserView) return;
    m_url = url;
    m_browserView->loadUrl(url);
    startLoad();
}

void CKtVoWebView::setUrl(const QString& url) {
    if (postedToOwnThread(this, [this, url] { setUrl(url); })) return;
    if (!m_browserView) return;
    m_url = url;
    m_browserView->setUrl(url);
    startLoad();
}

// Counts as a load of its own: it gets a fresh time-out, and a cover removal still pending from an
// earlier success lapses.
void CKtVoWebView::reload() {
    if (postedToOwnThread(this, [this] { reload(); })) return;
    if (!m_browserView) return;
    m_browserView->reload();
    startLoad();
}

void CKtVoWebView::releaseWebView() {
    if (postedToOwnThread(this, [this] { releaseWebView(); })) return;
    closeBrowser();
}

// Clearing the pointer makes a second call do nothing, so releaseWebView followed by the
// destructor releases the browser once.
void CKtVoWebView::closeBrowser() {
    if (!m_browserView) return;
    m_browserView->releaseWebView();
    m_browserView = nullptr;
}

void CKtVoWebView::sendMessageToJs(const QString& method, const QString& action,
                                   const QString& data) {
    if (postedToOwnThread(this,
                          [this, method, action, data] { sendMessageToJs(method, action, data); }))
        return;
    if (m_browserView) m_browserView->sendMessageToJs(method, action, data);
}

void CKtVoWebView::sendMessageToJsWithCallback(const QString& method, const QString& action,
                                               const QString& data, const QString& msgUuid) {
    if (postedToOwnThread(this, [this, method, action, data, msgUuid] {
            sendMessageToJsWithCallback(method, action, data, msgUuid);
        }))
        return;
    if (m_browserView) m_browserView->sendMessageToJsWithCallback(method, action, data, msgUuid);
}

void CKtVoWebView::setZoomFactor(double factor) {
    if (postedToOwnThread(this, [this, factor] { setZoomFactor(factor); })) return;
    if (m_browserView) m_browserView->setZoomFactor(factor);
}

void CKtVoWebView::clearHttpCache() {
    if (postedToOwnThread(this, [this] { clearHttpCache(); })) return;
    if (m_browserView) m_browserView->clearHttpCache();
}

void CKtVoWebView::appThemeColorChanged() {
    if (postedToOwnThread(this, [this] { appThemeColorChanged(); })) return;
    const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    // The colours are stored before the check for a cover, so a cover or panel built later takes
    // them from m_config.
    m_config.coverColor = theme.color2;
    m_config.refreshIconColor = theme.textColor;
    m_config.hintTextColor = theme.textColorMedium;
    if (!m_cover) return;
    // The compact styles in both variants.
    m_cover->setStyleSheet(kCoverStyle.arg(m_config.coverColor));
    if (m_loadingWidget) m_loadingText->setStyleSheet(kHintLabelStyle.arg(m_config.hintTextColor));
    if (m_refreshWidget) {
        m_refreshTitle->setStyleSheet(kHintLabelStyle.arg(m_config.hintTextColor));
        m_refreshButton->setStyleSheet(kRoundButtonStyle.arg(m_config.refreshIconColor));
    }
}

// Page calls ------------------------------------------------------------------

void CKtVoWebView::onReceivedWebViewMessage(const QString& method, const QString& action,
                                            const QString& data) {
    // A success reported after the time-out finds m_loadEnded set and leaves the refresh panel up,
    // yet the owner still gets the message. The load is ended before the emit: if a slot starts a
    // new load, m_loadNumber moves on and this load's cover removal lapses.
    if (method == QLatin1String("sendMessageToQt") && action == QLatin1String("onLoadSuccess") &&
        !m_loadEnded)
        loadSucceeded();
    emit sigReceivedWebViewMessage(method, action, data);
}

void CKtVoWebView::onReceivedWebViewMessageWithCallback(const QString& method,
                                                        const QString& action, const QString& data,
                                                        const QString& msgUuid,
                                                        const int& withoutCallback) {
    // The method must match exactly, the action in any case, so "Whiteboard_Data" is taken too.
    // Whiteboard data returns before the emit below, so the owner never sees it.
    if (method == kWhiteboardMethod && action.compare(kWhiteboardEvent, Qt::CaseInsensitive) == 0) {
        // Read at every call: the server configuration may arrive after the page.
        const ServerAppConfig& server = CKtVoCore::instance()->m_appConfig.serverConfig;
        // The route without callback needs both the page's wish and the server's consent. With
        // withoutCallback 1 but whiteboardNoCb false, the data still goes the callback way, and
        // whiteboardMsgOptimize is not looked at.
        if (withoutCallback != 0 && server.whiteboardNoCb) {
            if (server.whiteboardMsgOptimize)
                CSocketForwardEmitter::instance()->add(kWhiteboardEvent, data, msgUuid);
            else
                CSocketControl::instance()->whiteboardDataNoCallback(kWhiteboardEvent, data,
                                                                     msgUuid);
        } else {
            CSocketControl::instance()->whiteboardDataWhithCallback(kWhiteboardEvent, data,
                                                                    msgUuid);
        }
        return;
    }
    emit sigReceivedWebViewMessageWithCallback(method, action, data, msgUuid, withoutCallback);
}

// The browser's end of a load says nothing of the page's own scripts: only
// the page's "onLoadSuccess" or the time-out ends a load.
void CKtVoWebView::onWebViewLoadEnd(bool) {}

void CKtVoWebView::onBtRefreshClicked() {
    reload();
}

void CKtVoWebView::onLoadTimeout() {
    if (m_loadEnded) return;
    qWarning().noquote() << "webview load timeout:" << KtVoWebView::Internal::loggableUrl(m_url);
    m_loadEnded = true;
    m_loadSucceeded = false;
    m_loadTimer.stop();
    // The panel comes before the signal: a slot that reloads at once then ends with the loading
    // panel on top. The other way round, the refresh panel would replace that of the new load.
    showTimeoutPanel();
    emit sigLoadEnd(false);
}

// Load cycle ------------------------------------------------------------------

void CKtVoWebView::startLoad() {
    // The number ties a delayed cover removal to its load. If load 1 succeeds and a reload follows
    // 400 ms later, the removal captured 1 but finds 2 after its second and does nothing.
    ++m_loadNumber;
    m_loadEnded = false;
    m_loadSucceeded = false;
    showLoadingPanel();
    // Starting a running timer restarts it, so a new load gets the full 30 s whatever was left of
    // the previous one.
    m_loadTimer.start();
}

// Ends the load at once but delays the visible part and sigLoadEnd(true) by a second. If another
// load starts within that second, the signal is not sent for this one.
void CKtVoWebView::loadSucceeded() {
    m_loadSucceeded = true;
    m_loadEnded = true;
    m_loadTimer.stop();
    const quint64 load = m_loadNumber;
    QTimer::singleShot(kCoverRemovalDelayMs, this, [this, load] {
        // A load started since then has a cover of its own to keep.
        if (load != m_loadNumber) return;
        // The view has not been on screen yet: the panels go but the bare cover stays, and the
        // first Show event schedules its removal. sigLoadEnd(true) is still emitted below.
        if (m_config.holdCoverUntilShown && !m_shownOnce) {
            if (m_loadingWidget) m_loadingWidget->hide();
            if (m_refreshWidget) m_refreshWidget->hide();
            if (m_cover) m_cover->show();
        } else if (m_cover) {
            // Must come before deleteLater: the deletion is itself a posted event, and removing
            // the cover's events afterwards would cancel it.
            QCoreApplication::removePostedEvents(m_cover);
            m_cover->deleteLater();
            forgetCover();
        }
        emit sigLoadEnd(true);
    });
}

// The panels and buttons are descendants of the cover and die with it, so all pointers are cleared
// together. One left behind would dangle, and would also make the create-if-null checks skip
// building a new panel.
void CKtVoWebView::forgetCover() {
    m_cover = nullptr;
    m_closeButton = nullptr;
    m_logoLabel = nullptr;
    m_loadingWidget = nullptr;
    m_loadingText = nullptr;
    m_refreshWidget = nullptr;
    m_refreshImage = nullptr;
    m_refreshTitle = nullptr;
    m_refreshSubtitle = nullptr;
    m_refreshButton = nullptr;
}

// Events ------------------------------------------------------------------------

bool CKtVoWebView::event(QEvent* event) {
    if (event->type() == QEvent::Close) {
        // Owners hide or delete the view; a close would leave the page half gone.
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::Show && !m_shownOnce) {
        m_shownOnce = true;
        // Takes the cover that loadSucceeded left in place. A first show during an unfinished load
        // schedules nothing here, since loadSucceeded will then find m_shownOnce set and remove
        // the cover itself. m_loadEnded is tested as well because m_loadSucceeded starts out true.
        if (m_config.holdCoverUntilShown && m_loadEnded && m_loadSucceeded && m_cover) {
            const quint64 load = m_loadNumber;
            QTimer::singleShot(kCoverRemovalDelayMs, this, [this, load] {
                // If the first show falls within the second after a success, both timers are
                // pending. The one from loadSucceeded removes the cover first and this one then
                // finds none.
                if (load != m_loadNumber || !m_cover) return;
                QWidget* cover = m_cover;
                // Cleared before the deletion, so nothing that runs during it can reach the dying
                // widgets through the members.
                forgetCover();
                delete cover;
            });
        }
    }
    return QWidget::event(event);
}

bool CKtVoWebView::eventFilter(QObject* watched, QEvent* event) {
    // The browser offers no reload or tools by key: the cover takes F5 and F12.
    if (watched == m_cover && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_F5 || key == Qt::Key_F12) return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CKtVoWebView::resizeEvent(QResizeEvent* event) {
    qInfo() << "web view size:" << width() << height();
    layoutChildren();
    QWidget::resizeEvent(event);
}

void CKtVoWebView::mousePressEvent(QMouseEvent* event) {
    if (large() && event->button() == Qt::LeftButton) {
        // The press position relative to the view's top left corner. With the view at (100, 100),
        // a press at (150, 120) gives (50, 20), and 20 is inside the 40 pixel strip, so dragging
        // starts.
        m_pressPos = event->globalPos() - mapToGlobal(QPoint(0, 0));
        if (m_pressPos.y() < m_dragStripHeight) m_dragging = true;
    }
    QWidget::mousePressEvent(event);
}

void CKtVoWebView::mouseMoveEvent(QMouseEvent* event) {
    // Subtracting the press offset keeps the grabbed point under the cursor: with offset (50, 20),
    // a cursor at (180, 140) reports (130, 120). The view does not move itself; the owner acts on
    // the signal. A y of -1 is the initial value, meaning no press so far.
    if (large() && m_dragging && (event->buttons() & Qt::LeftButton) &&
        m_pressPos.y() < m_dragStripHeight && m_pressPos.y() != -1)
        emit sigPosChanged(event->globalPos() - m_pressPos);
    QWidget::mouseMoveEvent(event);
}

void CKtVoWebView::mouseReleaseEvent(QMouseEvent* event) {
    if (large() && event->button() == Qt::LeftButton) m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}

// Runs on every resize and whenever a cover is created. Children are placed by hand, without a
// layout, so each new child needs its place here or where it is created.
void CKtVoWebView::layoutChildren() {
    if (m_browserView) m_browserView->setGeometry(rect());
    if (!m_cover) return;
    m_cover->setGeometry(rect());
    // Leaves 20 pixels to the right edge (161 - 141); the close button below leaves 12 (32 - 20).
    if (m_logoLabel) m_logoLabel->setGeometry(width() - 161, 20, 141, 33);
    if (m_closeButton) m_closeButton->setGeometry(m_cover->width() - 32, 12, 20, 20);
    centreOn(m_loadingWidget, m_cover);
    centreOn(m_refreshWidget, m_cover);
}

// Cover and panels --------------------------------------------------------------

void CKtVoWebView::ensureCover() {
    // Callers may ask at any time: an existing cover is kept, and after a removal a new one is
    // built from the current m_config. The new cover is not shown here, and a child added to a
    // visible parent stays hidden until show(), so callers must show it.
    if (m_cover) return;
    m_cover = new QWidget(this);
    m_cover->setObjectName(QStringLiteral("webViewCover"));
    m_cover->setStyleSheet(kCoverStyle.arg(m_config.coverColor));
    m_cover->installEventFilter(this);

    if (m_config.showLogo) {
        m_logoLabel = new QLabel(m_cover);
        m_logoLabel->setStyleSheet(
            CKtVoCore::instance()->isRECRoom()
                ? QStringLiteral("QLabel{border-image:url(:res/images/logo_kelmar.png);}")
                : QStringLiteral("QLabel{border-image:url(:res/images/logo_vo.png);}"));
    }
    if (large()) {
        m_closeButton = new QPushButton(m_cover);
        m_closeButton->setStyleSheet(
            QStringLiteral("QPushButton{border-style:solid;border-width:0px;color:#999999;"
                           "background-color:transparent;background-repeat:no-repeat;}"));
        m_closeButton->setFont(KtVoWebView::Internal::iconFont(14));
        m_closeButton->setText(QString(QChar(kCloseGlyph)));
        m_closeButton->setFocusPolicy(Qt::NoFocus);
        m_closeButton->setCursor(Qt::PointingHandCursor);
        // Only tells the owner; the view neither hides nor closes itself.
        connect(m_closeButton, &QPushButton::clicked, this, &CKtVoWebView::sigCloseClicked);
    }
    // A new cover gets no resize event of the view, so it is placed now. Raising puts it above the
    // browser widget, its sibling.
    layoutChildren();
    m_cover->raise();
}

void CKtVoWebView::showLoadingPanel() {
    // Returns before ensureCover: with hidden panels the constructor's cover is the only one, and
    // loads after its removal run with the page visible.
    if (loadingPanelsHidden()) return;
    ensureCover();
    m_cover->show();
    m_cover->raise();
    if (!m_loadingWidget) createLoadingPanel();
    m_loadingWidget->show();
    // Left over from an earlier time-out; it is kept hidden and used again by the next one.
    if (m_refreshWidget) m_refreshWidget->hide();
}

void CKtVoWebView::showTimeoutPanel() {
    // With hidden panels the user sees no change, and the owner learns of the time-out from
    // sigLoadEnd(false).
    if (loadingPanelsHidden()) return;
    ensureCover();
    m_cover->show();
    m_cover->raise();
    if (m_loadingWidget) m_loadingWidget->hide();
    if (!m_refreshWidget) createRefreshPanel();
    m_refreshImage->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;border-image:url(:res/images/message/"
                       "webloadtimeout.png);}"));
    // The compact panel has its subtitle hidden, so its title carries both the reason and the
    // advice.
    if (large()) {
        m_refreshTitle->setText(QStringLiteral("加载超时"));
        m_refreshSubtitle->setText(QStringLiteral("请点击重新加载"));
    } else {
        m_refreshTitle->setText(QStringLiteral("加载超时，请点击刷新重试"));
    }
    m_refreshWidget->show();
}

void CKtVoWebView::createLoadingPanel() {
    m_loadingWidget = new QWidget(m_cover);
    m_loadingWidget->setObjectName(QStringLiteral("webViewLoading"));
    const int panelWidth = 200;
    // The large animation fills all 180 pixels. The compact 70 hold a 30 pixel animation and, from
    // 40 to 60, the text line.
    m_loadingWidget->resize(panelWidth, large() ? 180 : 70);

    auto* animation = new QLabel(m_loadingWidget);
    animation->setObjectName(QStringLiteral("webViewLoadingAnimation"));
    animation->setStyleSheet(kTransparentLabelStyle);
    QString file;
    if (large()) {
        animation->setGeometry(0, 0, panelWidth, 180);
        file = CKtVoCore::instance()->getDataPath() + QStringLiteral("/gif/loading.gif");
    } else {
        animation->setGeometry(panelWidth / 2 - 15, 0, 30, 30);
        file = QStringLiteral(":res/gif/wait.gif");
    }
    // Owned by its label, so the movie ends with the panel when the cover is deleted. An
    // unreadable file is only logged: the panel still appears, without the animation.
    auto* movie = new QMovie(file, QByteArray(), animation);
    if (!movie->isValid()) qWarning().noquote() << "web view: no loading animation in" << file;
    if (!large()) movie->setScaledSize(QSize(30, 30));
    animation->setMovie(movie);
    movie->start();

    if (large()) {
        // Hidden but created all the same: appThemeColorChanged uses m_loadingText whenever
        // m_loadingWidget exists.
        m_loadingText = new QLabel(m_loadingWidget);
        m_loadingText->hide();
    } else {
        m_loadingText = centredLabel(m_loadingWidget, QRect(0, 40, panelWidth, 20),
                                     kHintLabelStyle.arg(m_config.hintTextColor));
        m_loadingText->setText(QStringLiteral("数据加载中，请稍后..."));
    }
    // ensureCover laid out the children before this panel existed, so it must be centred here;
    // later resizes go through layoutChildren.
    centreOn(m_loadingWidget, m_cover);
}

// Builds the parts once per cover; showTimeoutPanel fills in the texts and the picture each time.
// The button leads to reload, which swaps this panel for the loading one.
void CKtVoWebView::createRefreshPanel() {
    m_refreshWidget = new QWidget(m_cover);
    m_refreshWidget->setObjectName(QStringLiteral("webViewRefresh"));
    m_refreshImage = new QLabel(m_refreshWidget);
    m_refreshButton = new QPushButton(m_refreshWidget);
    m_refreshButton->setCursor(Qt::PointingHandCursor);
    connect(m_refreshButton, &QPushButton::clicked, this, &CKtVoWebView::onBtRefreshClicked);

    if (large()) {
        const int w = 250;
        m_refreshWidget->resize(w, 300);
        // (250 - 176) / 2 = 37 pixels on each side. The button below spans 70 to 180 of the 250,
        // and its radius of 18 is half its height, which rounds the ends fully.
        m_refreshImage->setGeometry((w - 176) / 2, 0, 176, 124);
        m_refreshTitle = centredLabel(
            m_refreshWidget, QRect(0, 134, w, 20),
            QStringLiteral("QLabel{background:transparent;font-size:16px;color:rgba(0,0,0,0.8);}"));
        m_refreshSubtitle = centredLabel(
            m_refreshWidget, QRect(0, 160, w, 20),
            QStringLiteral("QLabel{background:transparent;font-size:14px;color:#999999;}"));
        m_refreshButton->setGeometry(w / 2 - 55, 190, 110, 36);
        m_refreshButton->setStyleSheet(
            QStringLiteral("QPushButton{border-style:solid;background-color:#EF4C4F;"
                           "border-radius:18px;font-size:16px;color:rgb(255,255,255);}"));
        m_refreshButton->setText(QStringLiteral("刷新重试"));
    } else {
        const int w = 200;
        m_refreshWidget->resize(w, 70);
        m_refreshImage->hide();
        m_refreshTitle = centredLabel(m_refreshWidget, QRect(0, 46, w, 20),
                                      kHintLabelStyle.arg(m_config.hintTextColor));
        m_refreshSubtitle = new QLabel(m_refreshWidget);
        m_refreshSubtitle->hide();
        // 200 / 2 - 18 = 82, so the 36 pixel button spans 82 to 118; with the style's radius of 18
        // it is a circle. The title starts 10 pixels below it.
        m_refreshButton->setGeometry(w / 2 - 18, 0, 36, 36);
        m_refreshButton->setStyleSheet(kRoundButtonStyle.arg(m_config.refreshIconColor));
        m_refreshButton->setFont(KtVoWebView::Internal::iconFont(24));
        m_refreshButton->setText(QString(QChar(kRefreshGlyph)));
    }
    centreOn(m_refreshWidget, m_cover);
}
