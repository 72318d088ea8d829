/*
 * Runs the home window: a frameless window around one web page, which shows either the login page
 * or the home page. m_loginPage, m_maximized and m_shadowMargin together decide its size and how
 * it may move. Page, network and upload signals arrive in slots here, which swap or reload the
 * page, cover it while offline, or hide the window behind a replay. Quitting ends in sigQuitApp,
 * which the receiver has to act on. The outside calls collected in m_services are fixed at
 * construction.
 */
#include "vowindow.h"

#include "clientresources.h"
#include "cmediaplayermanager.h"
#include "creplaywidget.h"
#include "cuploadermanager.h"
#include "desktop.h"
#include "homenonetworkpanel.h"
#include "ktmessagebox.h"
#include "net/networkdetection.h"
#include "networkinfo.h"
#include "progressboard.h"
#include "session/ktvocore.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QDesktopServices>
#include <QEvent>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QPainter>
#include <QThread>
#include <QWindow>

namespace {

// One set for the whole process, built on first use. A window reads it only in its constructor, so
// setServices must run before the window is made.
VoWindowServices& configuredServices() {
    static VoWindowServices services;
    return services;
}

const QString kWindowTitle = QStringLiteral("启明学堂");
const QString kPageQuery = QStringLiteral("%1?role=%2&version=%3&platform=QT&t=%4");

}  // namespace

VoWindowServices VoWindowServices::defaults() {
    VoWindowServices s;
    s.createPage = &createWebViewHomePage;
    // An event without parameters takes the plain track call; the other call is for events that
    // carry some.
    s.track = [](const QString& id, const QMap<QString, QString>& params, const QString& kind) {
        if (params.isEmpty())
            CTrackReporter::instance()->track(id, kind);
        else
            CTrackReporter::instance()->trackWithParams(id, params, kind);
    };
    s.trackWebEvent = [](const QString& json) { CTrackReporter::instance()->trackWebEvent(json); };
    // The observer registry joins here once the widget kit offers it.
    s.windowRectChanged = [](const QRect&) {};
    s.openBrowser = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    s.nowSeconds = [] { return QDateTime::currentSecsSinceEpoch(); };
    s.dpiScale = [] { return VoClientGlobal::dpiScale(); };
    return s;
}

void CVoWindow::setServices(const VoWindowServices& services) {
    // Replaces the whole set, so a member left empty here goes back to its default even if an
    // earlier call had set it.
    configuredServices() = services;
}

void CVoWindow::resetServices() {
    configuredServices() = VoWindowServices();
}

CVoWindow::CVoWindow(QWidget* parent) : QWidget(parent) {
    // Services: the defaults, with whatever the caller replaced.
    m_services = VoWindowServices::defaults();
    const VoWindowServices& given = configuredServices();
    // Only filled members override. Each member therefore holds something callable afterwards, and
    // the rest of the class calls them without a check.
    if (given.createPage) m_services.createPage = given.createPage;
    if (given.track) m_services.track = given.track;
    if (given.trackWebEvent) m_services.trackWebEvent = given.trackWebEvent;
    if (given.windowRectChanged) m_services.windowRectChanged = given.windowRectChanged;
    if (given.openBrowser) m_services.openBrowser = given.openBrowser;
    if (given.nowSeconds) m_services.nowSeconds = given.nowSeconds;
    if (given.dpiScale) m_services.dpiScale = given.dpiScale;

    // The shadow pictures live in the client's resource bundle.
    KtVoClientResources::init();
    CKtVoCore* core = CKtVoCore::instance();
    m_ownShadow = !core->isUseCefSelfRendering();
    m_shadowMargin = 2;
    m_dwmComposition = KtVoPlatform::Desktop::isCompositionEnabled() ? 1 : 0;
    // With its own shadow the window reserves 2 pixels a side, or none when the desktop compositor
    // is on. Without its own shadow the margin stays 2, but the property below reports 0.
    if (m_ownShadow) m_shadowMargin = m_dwmComposition == 1 ? 0 : 2;

    // The destructor takes this pointer back, and only if it still names this window, so a later
    // window's registration survives.
    core->m_voWindow = this;

    setProperty("windowShadowMargin", m_ownShadow ? m_shadowMargin : 0);
    qInfo() << "screen dpi:" << m_services.dpiScale();

    const int width = scaled(core->m_uiWebView.loginWidth);
    const int height = scaled(core->m_uiWebView.loginHeight);
    const int m = m_shadowMargin;
    // The margin counts on both sides. With a width of 400 and a margin of 2 the window is 404
    // wide, and the main widget starts at 1 and is 402 wide, leaving 1 pixel on each side.
    setFixedSize(width + 2 * m, height + 2 * m);

    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(kWindowTitle);

    m_mainWidget = new QWidget(this);
    m_mainWidget->setGeometry(m / 2, m / 2, width + m, height + m);
    m_mainWidget->setObjectName("WindowMainWidget");
    m_mainWidget->setStyleSheet("QWidget#WindowMainWidget{background-color:rgb(255,255,255);}");

    if (!m_ownShadow) {
        setStyleSheet("QWidget{background-color:rgb(240,240,240);}");
    } else if (m_dwmComposition == 1) {
        // The compositor draws the frame's shadow; nothing to reserve for it.
        m_shadowMargin = 0;
        setProperty("windowShadowMargin", 0);
    } else {
        setStyleSheet("QWidget:focus{outline:none;}");
    }

    m_mainLayout = new QHBoxLayout(m_mainWidget);
    m_mainLayout->setContentsMargins(0, 0, 0, 0);

    // Needs m_services and m_mainLayout in place, because createWebView calls the factory and adds
    // the view to that layout.
    createWebView(pageUrl(core->m_appConfig.urls.loginUrl, true));
    if (m_webView) m_webView->view()->show();
    centerOnScreen();

    CUploaderManager* uploader = CUploaderManager::instance();
    connect(uploader, &CUploaderManager::sigReportAbnormalLesson, this,
            &CVoWindow::onReportAbnormalLesson, Qt::QueuedConnection);
    connect(uploader, &CUploaderManager::sigRecordNormalLesson, this,
            &CVoWindow::onRecordNormalLesson);
    connect(uploader, &CUploaderManager::sigIfUploadSuccess, this, &CVoWindow::onIfUploadSuccess);
    // The board may not have been made yet when the uploader asks for it.
    connect(uploader, &CUploaderManager::sigShowUploadBoard, this, [this] {
        if (m_uploadBoard) raiseUploadBoard();
    });
    CNetworkDetection* detection = CNetworkDetection::instance();
    connect(detection, &CNetworkDetection::sigNetworkStatusChanged, this,
            &CVoWindow::onNetworkStatusChanged);
    // The signal reports changes only, so the present state is applied by hand. If that is
    // offline, the panel is prepared but not shown, since the window is still hidden; the Show
    // event brings it up.
    onNetworkStatusChanged(detection->getCurNetworkStatus());
}

CVoWindow::~CVoWindow() {
    if (CKtVoCore::instance()->m_voWindow == this) CKtVoCore::instance()->m_voWindow = nullptr;
    stopPing();
    // The page isn't a child of this window in Qt's sense, so it must be deleted here.
    delete m_webView;
    m_webView = nullptr;
    if (m_replayWidget) {
        // The replay window has no parent either. It is disconnected first so that its teardown
        // can't call back into a half-destroyed home window.
        m_replayWidget->disconnect(this);
        delete m_replayWidget;
        m_replayWidget = nullptr;
    }
}

int CVoWindow::scaled(int logical) const {
    // Rounds down: 401 at a scale of 1.25 is 501.25 and gives 501.
    return int(logical * m_services.dpiScale());
}

QString CVoWindow::pageUrl(const QString& base, bool withUuid) const {
    CKtVoCore* core = CKtVoCore::instance();
    // All four values go into one arg call, so a percent sign inside one of them isn't taken for a
    // later placeholder.
    QString url = kPageQuery.arg(base, core->m_loginInfo.role, core->m_appConfig.version,
                                 VoClientGlobal::currentTimestamp());
    if (withUuid) url += QStringLiteral("&uuid=%1").arg(core->getUserUuid());
    return url;
}

QWidget* CVoWindow::noNetworkPanel() const {
    return m_noNetworkPanel;
}

// Does nothing while a page exists, so a caller that wants a new one must delete the old page and
// null the pointer first. If the factory returns null, m_webView stays null, which is why its
// users check it.
void CVoWindow::createWebView(const QString& url) {
    if (m_webView) return;
    CKtVoWebViewConfig config;
    config.embedded = 0;
    config.reservedInterval = 10000;
    config.browserObject = this;
    config.browserFlag1 = false;
    m_webView = m_services.createPage(url, m_mainWidget, config);
    if (!m_webView) {
        qWarning() << "CVoWindow: no page could be made for" << url;
        return;
    }
    connect(m_webView, &VoHomePage::sigReceivedWebViewMessage, this,
            &CVoWindow::onReceivedWebViewMessage);
    connect(m_webView, &VoHomePage::sigReceivedWebViewMessageWithCallback, this,
            &CVoWindow::onReceivedWebViewMessageWithCallback);
    connect(m_webView, &VoHomePage::sigLoadEnd, this, &CVoWindow::onLoadEnd);
    // Queued, so that the confirmation box or the quit starts after the page's own signal has
    // returned.
    connect(m_webView, &VoHomePage::sigCloseClicked, this, &CVoWindow::onQuitApp,
            Qt::QueuedConnection);
    connect(m_webView, &VoHomePage::sigPosChanged, this, &CVoWindow::onNoNetworkWidgetPosChanged);
    m_mainLayout->addWidget(m_webView->view(), 0);
}

void CVoWindow::onLoadEnd(bool ok) {
    if (!ok || !m_webView) return;
    // When Qt scales the application itself, zooming here would apply the factor twice: 1.5 would
    // become 2.25.
    if (!VoClientGlobal::useQtScale()) m_webView->setZoomFactor(m_services.dpiScale());
    m_webView->view()->show();
}

void CVoWindow::setWindowSize(int width, int height, int margin) {
    // Set before the early return, because two margins can share an outer size: 100 with margin 2
    // and 104 with margin 0 both make 104.
    setProperty("windowShadowMargin", m_ownShadow ? margin : 0);
    const QSize outer(width + 2 * margin, height + 2 * margin);
    if (size() == outer) return;
    setFixedSize(outer);
    const int s = m_shadowMargin;
    m_mainWidget->setGeometry(s / 2, s / 2, width + s, height + s);
}

void CVoWindow::centerOnScreen() {
    const QRect screen = VoClientGlobal::screenAvailableRect();
    // A window wider than the screen would get a negative position and is held at 0. On a 1920
    // screen starting at 0, a width of 1000 gives 460, while 2000 gives -40 and so 0.
    const int x = qMax(0, screen.left() + (screen.width() - width()) / 2);
    const int y = qMax(0, screen.top() + (screen.height() - height()) / 2);
    move(x, y);
}

// Maximising is done by size and position alone, not through Qt's window state, so m_maximized is
// what the other methods must ask. The way back uses the home page's sizes.
void CVoWindow::toggleMaximize() {
    const QRect screen = VoClientGlobal::screenAvailableRect();
    const UIWebView& sizes = CKtVoCore::instance()->m_uiWebView;
    if (m_maximized) {
        m_maximized = false;
        int width = scaled(sizes.homeWidth);
        int height = scaled(sizes.homeHeight);
        int margin = m_shadowMargin;
        // If width and margin don't fit, the width takes the whole screen and the margin goes. A
        // home width of 1280 with margin 2 on a 1280 screen becomes 1280 with margin 0.
        if (screen.width() < width + margin) {
            width = screen.width();
            margin = 0;
        }
        if (screen.height() < height + margin) {
            height = screen.height();
            margin = 0;
        }
        setWindowSize(width, height, margin);
        centerOnScreen();
    } else {
        m_maximized = true;
        setWindowSize(screen.width(), screen.height(), 0);
        move(screen.topLeft());
        if (m_webView) m_webView->view()->show();
    }
    if (m_webView) m_webView->view()->activateWindow();
}

void CVoWindow::showNormalSize() {
    // Pretends to be maximised so that the toggle takes its restoring branch, whatever the state
    // was before.
    m_maximized = true;
    toggleMaximize();
}

// Keeps the current mode and fits it to the screen size held in the core, so m_uiMessage must be
// up to date before the call. Unlike toggleMaximize it also knows the login page's sizes.
void CVoWindow::fitToScreen() {
    CKtVoCore* core = CKtVoCore::instance();
    const int screenWidth = core->m_uiMessage.windowWidth;
    const int screenHeight = core->m_uiMessage.windowHeight;
    if (m_maximized) {
        setWindowSize(screenWidth, screenHeight, 0);
        move(VoClientGlobal::screenAvailableRect().topLeft());
    } else {
        const UIWebView& sizes = core->m_uiWebView;
        int width = scaled(m_loginPage ? sizes.loginWidth : sizes.homeWidth);
        int height = scaled(m_loginPage ? sizes.loginHeight : sizes.homeHeight);
        int margin = m_shadowMargin;
        if (margin + width > screenWidth) {
            width = screenWidth;
            margin = 0;
        }
        if (margin + height > screenHeight) {
            height = screenHeight;
            margin = 0;
        }
        setWindowSize(width, height, margin);
        centerOnScreen();
    }
    if (m_webView) m_webView->view()->activateWindow();
}

void CVoWindow::onDragAreaMouseDown() {
    // A maximised window must stay put. Dragging is switched on by navigateToHomePage.
    if (m_maximized || !m_draggable) return;
    KtVoPlatform::Desktop::startWindowDrag(windowHandle());
}

void CVoWindow::navigateToHomePage() {
    m_loginPage = false;
    const QString url = pageUrl(CKtVoCore::instance()->m_appConfig.urls.homeUrl, true);
    qInfo() << "navigate to url:" << url;
    // The home page gets a fresh view instead of a new URL in the old one. The pointer must be
    // null or createWebView would return at once.
    delete m_webView;
    m_webView = nullptr;
    createWebView(url);
    if (m_webView) m_webView->view()->show();
    showNormalSize();
    m_draggable = true;
    if (hasUploadRows()) m_uploadBoard->show();
}

void CVoWindow::backToLoginPage() {
    // A second call on the login page stops here, so the event below isn't tracked again.
    if (m_loginPage) return;
    const UIWebView& sizes = CKtVoCore::instance()->m_uiWebView;
    setWindowSize(scaled(sizes.loginWidth2), scaled(sizes.loginHeight2), m_shadowMargin);
    centerOnScreen();
    m_loginPage = true;
    const QString url = pageUrl(CKtVoCore::instance()->m_appConfig.urls.loginUrl, true);
    if (m_webView) {
        // Going back reuses the existing view, so its signal connections stay as they are.
        m_webView->setUrl(url);
        m_webView->view()->show();
    }
    track(QStringLiteral("lgo"));
    CMediaPlayerManager::instance()->closeToolPlayers();
}

void CVoWindow::reloadWebView() {
    if (m_webView) m_webView->reload();
}

void CVoWindow::onNetworkStatusChanged(bool online) {
    if (!online) {
        showNoNetworkPanel();
        return;
    }
    // No panel means there was no outage to recover from. This also keeps the constructor's first
    // call from reloading the page it has just made.
    if (!m_noNetworkPanel) return;
    if (m_webView) {
        // The login page is opened again with a new timestamp and without the uuid; the home page
        // reloads in place.
        if (m_loginPage)
            m_webView->setUrl(pageUrl(CKtVoCore::instance()->m_appConfig.urls.loginUrl, false));
        else
            m_webView->reload();
        m_webView->view()->show();
    }
    delete m_noNetworkPanel;
    m_noNetworkPanel = nullptr;
}

void CVoWindow::showNoNetworkPanel() {
    if (!m_noNetworkPanel) {
        m_noNetworkPanel = new HomeNoNetworkPanel(this);
        connect(m_noNetworkPanel, &HomeNoNetworkPanel::sigClose, this, &CVoWindow::onQuitApp);
        connect(m_noNetworkPanel, &HomeNoNetworkPanel::sigRefresh, this,
                &CVoWindow::onRefreshNetwork);
        connect(m_noNetworkPanel, &HomeNoNetworkPanel::sigPosChanged, this,
                &CVoWindow::onNoNetworkWidgetPosChanged);
    }
    m_noNetworkPanel->setText(QStringLiteral("网络异常"));
    m_noNetworkPanel->resize(m_mainWidget->size());
    // The panel is a window of its own, so it needs screen coordinates even though this window is
    // its parent.
    m_noNetworkPanel->move(m_mainWidget->mapToGlobal(QPoint(0, 0)));
    // While the window is hidden, for instance behind a replay, the panel waits for the next Show
    // event.
    if (!isHidden()) m_noNetworkPanel->show();
}

void CVoWindow::onRefreshNetwork() {
    // If the network is still down, this only sets the panel's text, size and place again.
    onNetworkStatusChanged(CNetworkDetection::instance()->getCurNetworkStatus());
}

void CVoWindow::onNoNetworkWidgetPosChanged(QPoint pos) {
    if (m_maximized) return;
    if (m_noNetworkPanel) m_noNetworkPanel->move(pos);
    // The position is meant for the main widget's corner, so its offset is taken off: with the
    // widget at (1,1), a drag to (300,200) moves the window to (299,199).
    move(pos - m_mainWidget->pos());
}

void CVoWindow::onQuitApp() {
    // The login page quits without asking. On the home page only the box's right button leads to
    // onConfirmQuitClassroom.
    if (m_loginPage) {
        onConfirmQuitClassroom();
        return;
    }
    auto* box = new CKtMessageBox(this, true, 0);
    box->setObjectName("quitConfirmBox");
    box->setContent(hasUploadRows() ? QStringLiteral("您有课程待上传，确定要退出启明学堂吗？")
                                    : QStringLiteral("确定要退出启明学堂吗？"));
    connect(box, &KtBaseMsgBox::sigBtRightClicked, this, &CVoWindow::onConfirmQuitClassroom);
    box->showMsgBox();
}

void CVoWindow::onConfirmQuitClassroom() {
    hide();
    emit sigQuitApp();
}

void CVoWindow::openReplay(const QString& message) {
    qInfo() << "vowindow receive param:" << message;
    // An open replay window is just shown again and the new message is ignored;
    // onCloseReplayWidget must run before another lesson can open.
    if (!m_replayWidget) {
        int screenWidth = 0, availableHeight = 0, fullHeight = 0;
        VoClientGlobal::getScreenSize(screenWidth, availableHeight, fullHeight);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(message.toUtf8(), &error);
        // Returns before hide(), so a bad message leaves the home window on screen.
        if (error.error != QJsonParseError::NoError || !doc.isObject()) {
            qWarning() << "CVoWindow::openReplay: not a JSON object, nothing opened";
            return;
        }
        const QVariantMap map = doc.object().toVariantMap();
        CKtVoCore* core = CKtVoCore::instance();
        const QString host = core->m_appConfig.urls.replayUrl;
        qInfo() << "replay host:" << host;
        const QString url =
            QStringLiteral(
                "%1?role=%2&version=%3&platform=QT&classId=%4&prodId=%5&lessonId=%6&lessonName=%7"
                "&playUrl=%8&replayWatchTime=%9&replayTotalTime=%10&groupId=%11&classType=%12")
                .arg(host, core->m_loginInfo.role, core->m_appConfig.version,
                     map.value("classId").toString(), map.value("prodId").toString(),
                     map.value("lessonId").toString(), map.value("lessonName").toString(),
                     map.value("playUrl").toString(), map.value("replayWatchTime").toString())
                .arg(map.value("replayTotalTime").toString(), map.value("groupId").toString(),
                     map.value("classType").toString());
        qInfo() << "replayUrl:" << url;
        CourseInfo course;
        // A missing or non-numeric id turns into 0.
        course.classId = int(map.value("classId").toUInt());
        course.prodId = map.value("prodId").toString();
        course.lessonId = int(map.value("lessonId").toUInt());
        // Without a parent the replay stays visible when this window hides, but it then has to be
        // deleted by hand.
        m_replayWidget = new CReplayWidget(screenWidth, availableHeight, course, url, nullptr);
        // Queued, because the slot deletes the very widget that sends the signal.
        connect(m_replayWidget, &CReplayWidget::sigCloseReplayWidget, this,
                &CVoWindow::onCloseReplayWidget, Qt::QueuedConnection);
    }
    m_replayWidget->show();
    hide();
}

void CVoWindow::onCloseReplayWidget() {
    qInfo() << "在vowindow中 关闭回放窗口";
    if (m_replayWidget) {
        m_replayWidget->hide();
        // Cut off before the web view is released, so nothing it emits during teardown reaches a
        // slot. Nulling the pointer afterwards lets openReplay build a new window.
        m_replayWidget->disconnect();
        m_replayWidget->releaseWebView();
        delete m_replayWidget;
        m_replayWidget = nullptr;
    }
    show();
    reloadWebView();
}

void CVoWindow::notifyWindowRect() {
    m_services.windowRectChanged(QRect(mapToGlobal(QPoint(0, 0)), size()));
}

bool CVoWindow::event(QEvent* e) {
    switch (e->type()) {
        case QEvent::Show:
            // Shows a panel that was prepared while the window was hidden.
            if (m_noNetworkPanel) m_noNetworkPanel->show();
            break;
        case QEvent::Move:
            placeUploadBoard();
            notifyWindowRect();
            update();
            break;
        case QEvent::Resize:
            notifyWindowRect();
            break;
        case QEvent::Close:
            CKtVoCore::instance()->setEyeProtectionMode(false);
            // A close request only asks the question. The event is ignored, a minimised window is
            // restored so the box can be seen, and returning true skips QWidget's handler, which
            // would accept the close.
            e->ignore();
            showNormal();
            onQuitApp();
            return true;
        default:
            break;
    }
    return QWidget::event(e);
}

void CVoWindow::paintEvent(QPaintEvent* e) {
    if (!m_ownShadow) {
        QWidget::paintEvent(e);
        return;
    }
    // With the compositor on there is no margin to paint, so the pictures are needed only for an
    // own shadow without it.
    if (m_dwmComposition == 1) return;
    const int s = m_shadowMargin;
    if (s <= 0) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int w = width();
    const int h = height();
    auto draw = [&](int x, int y, int pw, int ph, const char* path) {
        const QPixmap picture(QString::fromLatin1(path));
        // A picture that fails to load, or a strip with no length left, is skipped and the rest is
        // still drawn.
        if (picture.isNull() || pw <= 0 || ph <= 0) return;
        painter.drawPixmap(x, y,
                           picture.scaled(pw, ph, Qt::IgnoreAspectRatio, Qt::FastTransformation));
    };
    draw(0, 0, s, s, ":/res/images/shadow/shadow_left_top.png");
    draw(w - s, 0, s, s, ":/res/images/shadow/shadow_right_top.png");
    draw(0, h - s, s, s, ":/res/images/shadow/shadow_left_bottom.png");
    draw(w - s, h - s, s, s, ":/res/images/shadow/shadow_right_bottom.png");
    // The corners are s by s and the edges stretch between them: in a 404 by 304 window with s at
    // 2, the left strip starts at y 2 and is 300 high.
    draw(0, s, s, h - 2 * s, ":/res/images/shadow/shadow_left.png");
    draw(w - s, s, s, h - 2 * s, ":/res/images/shadow/shadow_right.png");
    draw(s, 0, w - 2 * s, s, ":/res/images/shadow/shadow_top.png");
    draw(s, h - s, w - 2 * s, s, ":/res/images/shadow/shadow_bottom.png");
}

void CVoWindow::track(const QString& eventId, const QMap<QString, QString>& params) {
    // Needs no check, as the constructor has left either the caller's function or the default
    // here.
    m_services.track(eventId, params, QStringLiteral("0090"));
}
