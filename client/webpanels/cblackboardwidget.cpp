/*
 * Builds the little blackboard's title row and web view, and carries page turns and messages
 * between the widget, its web page, the manager and the socket facade. Manager signals and the
 * arrow buttons push actions into the page through sendAction. Requests from the page arrive with
 * a callback id, are checked by checkRelay and go out through the socket; acks and events from
 * there are handed back to the page. The widget's seq and page are kept in m_seq and m_page, and
 * the page's state request is answered from them.
 */
#include "cblackboardwidget.h"

#include "cblackboardmanager.h"
#include "core/csocketcontrol.h"
#include "pagebridge.h"
#include "session/ktvocore.h"
#include "trackreporter.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

constexpr const char* kBlackBoardOwner = "CBlackBoardWidget";
const QString kTrackKind = QStringLiteral("0090");

// The keys are the ones checkRelay looks for in the opposite direction. Page stays 0-based here,
// so the first page goes out as pageNum 0.
QString seqPageJson(int seq, int page) {
    return PageBridge::toJson({{QStringLiteral("seq"), seq}, {QStringLiteral("pageNum"), page}});
}

// Actions that go on to the server. An action with a callback that is neither listed here nor
// getSmallBlackboardState is remembered but gets no further handling, so a new server request has
// to be added here.
bool isRelayedAction(const QString& action) {
    return action == QLatin1String("flexible_blackboard_data") ||
           action == QLatin1String("flexible_blackboard_page") ||
           action == QLatin1String("switch_flexible_blackboard_page");
}

// A student never turns or closes the board; a tutor not while the lesson runs.
bool controlsHidden() {
    // initUI asks this once while building, so a lesson that starts or ends later does not change
    // the buttons of a widget that already exists.
    CKtVoCore* core = CKtVoCore::instance();
    return core->isSelfStudent() ||
           (core->isSelfTutor() &&
            core->m_courseInfo.progress == QLatin1String("IN_LESSON"));
}

// A title-row label, left and vertically centred; a valid size fixes it.
QLabel* textLabel(QWidget* parent, const char* name, const QString& text, const QSize& size,
                  const QString& style) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // A default QSize() is -1 by -1 and so invalid; the title labels pass it and are left to the
    // layout to size.
    if (size.isValid()) label->setFixedSize(size);
    label->setStyleSheet(style);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

// The name has to match the #name selector inside style, or the rules do not apply. The icon font
// must be loaded before this runs, which initUI does on its first line.
QPushButton* glyphButton(QWidget* parent, const char* name, QChar glyph, int fontSize,
                         const QString& style) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(22, 22);
    button->setText(glyph);
    button->setFont(VoClientGlobal::iconFont(fontSize));
    button->setStyleSheet(style);
    // A click must not pull keyboard focus away from whatever has it.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

CBlackBoardWidget::CBlackBoardWidget(QWidget* parent) : QWidget(parent) {
    setFixedSize(kWidth, kHeight);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // Closing the widget destroys it, so a pointer held elsewhere is dangling after close() unless
    // it is guarded.
    setAttribute(Qt::WA_DeleteOnClose);
    // Comes before the connections, because the slots use m_pageLabel and m_webView without
    // building them.
    initUI();

    CBlackBoardManager* manager = CBlackBoardManager::instance();
    connect(manager, &CBlackBoardManager::sigSetPage, this, &CBlackBoardWidget::onSetPage);
    connect(manager, &CBlackBoardManager::sigOpenBlackBoard, this,
            &CBlackBoardWidget::onReportToJsOpenBlackBoard);
    connect(manager, &CBlackBoardManager::sigSwitchBlackBoard, this,
            &CBlackBoardWidget::onReportToJsSwitchBlackBoard);
    connect(manager, &CBlackBoardManager::sigSwitchBlackBoardTool, this,
            &CBlackBoardWidget::onReportToJsSwitchBlackBoardTool);

    // A recorded-lesson room has no server to hear from. Automatic, so
    // direct: the facade raises these on this thread.
    if (!CKtVoCore::instance()->isRECRoom()) {
        CSocketControl* socket = CSocketControl::instance();
        connect(socket, &CSocketControl::sigLittleBlackBoardAck, this,
                &CBlackBoardWidget::onReceivedLittleBlackBoardAck);
        connect(socket, &CSocketControl::sigLittleBlackBoardEvent, this,
                &CBlackBoardWidget::onReceivedLittleBlackBoardEvent);
        // Tells the destructor whether there is a socket connection to undo; it stays false in a
        // recorded-lesson room.
        m_socketConnected = true;
    }
}

// Hidden first and the browser let go, so nothing in flight reaches a page
// that is going.
CBlackBoardWidget::~CBlackBoardWidget() {
    hide();
    // m_webView is a QPointer and reads as null if the view was destroyed before this widget.
    if (m_webView) {
        m_webView->releaseWebView();
        QObject::disconnect(m_webView, nullptr, this, nullptr);
    }
    QObject::disconnect(CBlackBoardManager::instance(), nullptr, this, nullptr);
    if (m_socketConnected) QObject::disconnect(CSocketControl::instance(), nullptr, this, nullptr);
}

void CBlackBoardWidget::initUI() {
    VoClientGlobal::loadIconFont();
    m_centerWidget = new QWidget(this);
    m_centerWidget->setObjectName(QStringLiteral("centerWidget"));
    m_centerWidget->setGeometry(0, 0, kWidth, kHeight);
    m_centerWidget->setStyleSheet(QStringLiteral(
        "QWidget#centerWidget{background:#454545;box-shadow:0px 4px 14px 0px rgba(0, 0, 0, "
        "0.11);border-radius:8px;}"));

    QLabel* first = textLabel(
        m_centerWidget, "firstLabel", QStringLiteral("小黑板"), QSize(),
        QStringLiteral("QLabel#firstLabel{font-size:16px;font-family:\"Microsoft "
                       "YaHei\";font-weight:500;color:#FFFFFF;line-height:22px;}"));
    QLabel* second = textLabel(
        m_centerWidget, "secondLabel", QStringLiteral("支持自由拖动"), QSize(),
        QStringLiteral("QLabel#secondLabel{font-size:12px;font-family:\"Microsoft "
                       "YaHei\";font-weight:400;color:rgba(153,153,153,1);line-height:17px;}"));
    // The three glyphs are private-use code points, which have a drawn shape only in the icon font
    // that glyphButton sets.
    QPushButton* left = glyphButton(
        m_centerWidget, "left", QChar(0xE6F4), 14,
        QStringLiteral("QPushButton#left{background:transparent;color:rgb(133,135,139);"
                       "font-size:14px;}"));
    // Starts at 1 because m_page starts at 0 and the label shows m_page + 1.
    m_pageLabel = textLabel(
        m_centerWidget, "page", QStringLiteral("1"), QSize(25, 22),
        QStringLiteral("QLabel#page{font-size:12px;font-family:\"Microsoft "
                       "YaHei\";font-weight:400;color:#FFFFFF;line-height:10px;}"));
    // Replaces the left alignment textLabel gave, so one and two digit numbers both sit in the
    // middle of the 25 px.
    m_pageLabel->setAlignment(Qt::AlignCenter);
    // Fixed text for kLastPage + 1. A change to kLastPage has to be made here too.
    QLabel* pageSum = textLabel(
        m_centerWidget, "pageSUM", QStringLiteral("/   50"), QSize(35, 22),
        QStringLiteral("QLabel#pageSUM{font-size:12px;font-family:\"Microsoft YaHei\";font-weight: "
                       "400;color:#FFFFFF;line-height:10px;}"));
    QPushButton* right = glyphButton(
        m_centerWidget, "right", QChar(0xE604), 14,
        QStringLiteral("QPushButton#right{background:transparent;color:rgb(133,135,139);"
                       "font-size:14px;}"));
    QPushButton* close = glyphButton(
        m_centerWidget, "close", QChar(0xE70C), 16,
        QStringLiteral("QPushButton#close{background:transparent;color:rgba(255, 255, 255, "
                       "0.5);}"));
    close->setFlat(true);

    auto* row = new QHBoxLayout(m_centerWidget);
    // The bottom margin confines the row to the title: 433 - 385 leaves 48 px, just above the
    // separator at y 49.
    row->setContentsMargins(20, 0, 24, 385);
    row->setSpacing(0);
    row->addWidget(first);
    row->addSpacing(4);
    row->addWidget(second);
    row->addStretch();
    row->addWidget(left);
    row->addWidget(m_pageLabel);
    row->addSpacing(10);
    row->addWidget(pageSum);
    row->addWidget(right);
    row->addSpacing(80);
    row->addStretch();
    row->addWidget(close);

    // Only the display goes. The widgets still exist, so onSetPage can go on writing to the hidden
    // page label, and m_page still follows the manager.
    if (controlsHidden()) {
        for (QWidget* control : {static_cast<QWidget*>(left), static_cast<QWidget*>(m_pageLabel),
                                 static_cast<QWidget*>(pageSum), static_cast<QWidget*>(right),
                                 static_cast<QWidget*>(close)})
            control->hide();
    }

    auto* separator = new QLabel(m_centerWidget);
    separator->setGeometry(0, m_titleHeight, kWidth, 1);
    separator->setStyleSheet(QStringLiteral("QLabel{background:rgba(255, 255, 255, 0.1);}"));

    CKtVoWebViewConfig config;
    config.coverColor = QStringLiteral("#454545");
    config.refreshIconColor = QStringLiteral("rgba(255,255,255,0.5)");
    config.hintTextColor = QStringLiteral("rgba(255,255,255,0.5)");
    config.browserFlag2 = true;
    m_webView = createPageSink(CKtVoCore::instance()->m_appConfig.urls.littleBlackBoardUrl,
                               m_centerWidget, config);
    // Starts right under the 1 px separator at 49 and ends at 427, which leaves 6 px of the
    // panel's own background below the page.
    m_webView->view()->setGeometry(0, 50, kWidth, 377);
    connect(m_webView, &IPageSink::sigReceivedWebViewMessage, this,
            &CBlackBoardWidget::onReceivedWebViewMessage);
    connect(m_webView, &IPageSink::sigReceivedWebViewMessageWithCallback, this,
            &CBlackBoardWidget::onReceivedWebViewMessageWithCallback);

    // The arrows go through turnPage, which keeps m_page, the label and the web page in step.
    // Passing this as context ends the connections with the widget.
    connect(left, &QPushButton::clicked, this, [this] { turnPage(-1); });
    connect(right, &QPushButton::clicked, this, [this] { turnPage(1); });
    // The request goes to the manager; the widget does not close itself here.
    connect(close, &QPushButton::clicked, this,
            [] { CBlackBoardManager::instance()->closeBlackBoard(); });
}

// For example -3 becomes 0 and 60 becomes 49, while 0 and 49 pass without a log line. Values from
// the manager and from the web page both come through here, which keeps m_page in range.
int CBlackBoardWidget::clampPage(int page, const char* what) {
    if (page >= 0 && page <= kLastPage) return page;
    const int clamped = page < 0 ? 0 : kLastPage;
    qWarning().noquote() << QStringLiteral("%1: page %2 outside 0 to %3, taken as %4")
                                .arg(QLatin1String(what))
                                .arg(page)
                                .arg(kLastPage)
                                .arg(clamped);
    return clamped;
}

// The label keeps its old number until onSetPage or a successful turnPage writes it.
void CBlackBoardWidget::setPage(int page) {
    m_page = clampPage(page, "setPage");
}

void CBlackBoardWidget::sendAction(const QString& action, const QString& data) {
    PageBridge::push(m_webView, action, data);
}

// From page 49 a step of 1 gives 50, which is refused: m_page and the label stay, yet the current
// page is sent again and the click is still tracked.
void CBlackBoardWidget::turnPage(int step) {
    const int next = m_page + step;
    if (next >= 0 && next <= kLastPage) {
        m_page = next;
        m_pageLabel->setText(QString::number(m_page + 1));
    }
    // Called directly as a function, so that a recorded-lesson room also gets its page stored in
    // the core.
    onReportToJsSwitchBlackBoard(m_seq, m_page);
    CTrackReporter::instance()->track(QStringLiteral("room_blackboard_page"), kTrackKind);
}

// ---- Slots ----------------------------------------------------------------------

void CBlackBoardWidget::onSetPage(int num, int page) {
    // The page is taken whatever num is. Only the widget's own number and label change; nothing is
    // sent to the web page from here.
    Q_UNUSED(num)
    m_page = clampPage(page, "onSetPage");
    m_pageLabel->setText(QString::number(m_page + 1));
}

// Sends its arguments without storing them. m_seq and m_page have to be set through setSeq,
// setPage or onSetPage, or a later getSmallBlackboardState answers with the old values.
void CBlackBoardWidget::onReportToJsOpenBlackBoard(int num, int page) {
    sendAction(QStringLiteral("open_flexible_blackboard"),
               seqPageJson(num, clampPage(page, "open_flexible_blackboard")));
}

void CBlackBoardWidget::onReportToJsSwitchBlackBoard(int num, int page) {
    page = clampPage(page, "smallBlackboardPage");
    CKtVoCore* core = CKtVoCore::instance();
    // With no server connected in a recorded-lesson room, the core's record of the page is updated
    // here. The seq test keeps a switch on one board from overwriting the page of another.
    if (core->isRECRoom() && num == core->m_flexibleBlackboard.seq)
        core->m_flexibleBlackboard.pageNum = page;
    sendAction(QStringLiteral("smallBlackboardPage"), seqPageJson(num, page));
}

// Event and text are passed on as they come; unlike the page actions, nothing is clamped.
void CBlackBoardWidget::onReportToJsSwitchBlackBoardTool(QString event, QString str) {
    sendAction(event, str);
}

// The uuid is the one the page sent with its question, which lets it pair this answer with the
// waiting callback. The view is called directly, hence the null test.
void CBlackBoardWidget::onReportToJsGetPage(QString str, QString uuid) {
    if (m_webView)
        m_webView->sendMessageToJsWithCallback(PageBridge::kSocket,
                                               QStringLiteral("getSmallBlackboardState"), str,
                                               uuid);
}

// Login data is held back until the page reports that it has loaded, since a page still loading
// could not take it.
void CBlackBoardWidget::onReceivedWebViewMessage(const QString& method, const QString& action,
                                                 const QString& data) {
    Q_UNUSED(data)
    if (method != PageBridge::kToQt) return;
    // "replayClose" and the rest are the page's own business.
    if (action == QLatin1String("onLoadSuccess"))
        PageBridge::runDuty(PageBridge::Duty::LoginInfo, m_webView, QString());
}

void CBlackBoardWidget::onReceivedWebViewMessageWithCallback(const QString& method,
                                                             const QString& action,
                                                             const QString& data,
                                                             const QString& msgUuid,
                                                             const int& withoutCallback) {
    Q_UNUSED(withoutCallback)
    if (method != PageBridge::kSocket || action == QLatin1String("track")) return;
    // Done before the request leaves, because deliverAck is given this list when the ack comes
    // back. It also happens for requests that are then dropped or refused.
    PageBridge::rememberCallbackAction(m_callbackActions, action);
    if (isRelayedAction(action)) {
        if (CKtVoCore::instance()->isRECRoom()) {
            qInfo().noquote() << "little blackboard: no server in a recorded-lesson room, dropped"
                              << action;
            return;
        }
        // A copy, since checkRelay may rewrite the page number and data is const.
        QString args = data;
        if (!checkRelay(action, args)) return;
        CSocketControl::instance()->littleBlackBoardDataWhithCallback(action, args, msgUuid);
    } else if (action == QLatin1String("getSmallBlackboardState")) {
        qInfo() << "=======page" << m_seq << m_page;
        // Answered from the widget's own state without the server, so it works in a
        // recorded-lesson room as well.
        onReportToJsGetPage(seqPageJson(m_seq, m_page), msgUuid);
    }
}

void CBlackBoardWidget::onReceivedLittleBlackBoardAck(QString eventName, QString strJson,
                                                      QString msgId) {
    PageBridge::deliverAck(m_webView, m_callbackActions, eventName, strJson, msgId);
}

// The event goes to the page unchanged. m_page and the label are not touched here; they follow
// through the manager's sigSetPage.
void CBlackBoardWidget::onReceivedLittleBlackBoardEvent(QString eventName, QString strJson) {
    PageBridge::push(m_webView, eventName, strJson);
}

// A bad seq or a pageNum that is no usable number refuses the whole request, while a page merely
// out of range is corrected and the request goes on. data is rewritten only in that second case.
bool CBlackBoardWidget::checkRelay(const QString& action, QString& data) {
    if (!PageBridge::acceptRelay(kBlackBoardOwner, action, data)) return false;
    if (data.isEmpty()) return true;
    QJsonArray args = QJsonDocument::fromJson(data.toUtf8()).array();
    bool clamped = false;
    for (int i = 0; i < args.size(); ++i) {
        if (!args.at(i).isObject()) continue;
        QJsonObject arg = args.at(i).toObject();
        const QJsonValue seq = arg.value(QLatin1String("seq"));
        // A missing seq is accepted; one that is present must be a number, so a string such as "3"
        // is refused.
        if (!seq.isUndefined() && (!seq.isDouble() || seq.toDouble() < 0)) {
            PageBridge::reject(kBlackBoardOwner, action,
                               QStringLiteral("\"seq\" is not a number of 0 or more"), data);
            return false;
        }
        const QJsonValue page = arg.value(QLatin1String("pageNum"));
        if (page.isUndefined()) continue;
        // The range is tested before the cast below, because converting a double that does not fit
        // an int is undefined in C++.
        if (!page.isDouble() || page.toDouble() < -2147483648.0 ||
            page.toDouble() > 2147483647.0) {
            PageBridge::reject(kBlackBoardOwner, action, QStringLiteral("\"pageNum\" is not a number"),
                               data);
            return false;
        }
        const int wanted = static_cast<int>(page.toDouble());
        const int shown = clampPage(wanted, qPrintable(action));
        // The second test catches fractions: 3.5 is cut to 3 and clampPage leaves it, but 3.5 !=
        // 3, so the whole number is written back. 60 is caught by the first test and becomes 49.
        if (shown != wanted || page.toDouble() != wanted) {
            arg.insert(QStringLiteral("pageNum"), shown);
            // at(i).toObject() gave a copy, so the edited object has to be put back into the
            // array.
            args.replace(i, arg);
            clamped = true;
        }
    }
    // Serialised again only after a correction; otherwise the text goes out without being rebuilt
    // here.
    if (clamped) data = QString::fromUtf8(QJsonDocument(args).toJson(QJsonDocument::Compact));
    return true;
}

// ---- Mouse --------------------------------------------------------------------------

void CBlackBoardWidget::mousePressEvent(QMouseEvent* event) {
    // The base handler ignores the event, so the press also travels on to the parent widget.
    QWidget::mousePressEvent(event);
    m_pressed = true;
    raise();
}

// Only tracking happens here; this handler does not change the widget's position.
void CBlackBoardWidget::mouseMoveEvent(QMouseEvent* event) {
    QWidget::mouseMoveEvent(event);
    if (m_pressed)
        CTrackReporter::instance()->track(QStringLiteral("room_blackboard_position"), kTrackKind);
}
