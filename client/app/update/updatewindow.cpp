#include "updatewindow.h"

#include "trackreporter.h"
#include "updatedesktop.h"
#include "voclientglobal.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDebug>
#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

constexpr int kMargin = 10;
constexpr int kPanelWidth = 360;
constexpr int kPanelHeight = 410;
constexpr int kButtonWidth = 110;
constexpr int kButtonHeight = 36;
constexpr int kButtonBottom = 25;

const char* const kOutlinedStyle =
    "QPushButton{border: 1px solid "
    "#F32735;border-radius:6px;background-color:#ffffff;font-size:14px;"
    "font-weight:500;color:#F32735;}";
const char* const kFilledStyle =
    "QPushButton{border-style:solid;border-width:0px;border-radius:6px;background-color:#F32735;"
    "font-size:14px;font-weight:500;color:#ffffff;}QPushButton:disabled{background-color:rgb(250,"
    "201,202);}";
const char* const kStripStyle = "QWidget{border-radius:8px;background-color:rgb(255,0,0);}";

void applyContentLineSpacing(QTextEdit* edit) {
    QTextCursor cursor(edit->document());
    for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next()) {
        cursor.setPosition(block.position());
        QTextBlockFormat format = block.blockFormat();
        format.setLineHeight(10, QTextBlockFormat::LineDistanceHeight);
        cursor.setBlockFormat(format);
    }
}

QWidget* makeStyled(QWidget* parent, const QRect& geometry, const char* style) {
    auto* w = new QWidget(parent);
    w->setAttribute(Qt::WA_StyledBackground);
    w->setGeometry(geometry);
    w->setStyleSheet(QString::fromLatin1(style));
    return w;
}

}  // namespace

CUpdateWindow::CUpdateWindow(const QString& content, bool forced, QWidget* parent, bool modal)
    : QWidget(parent), m_forced(forced) {
    setFixedSize(kPanelWidth + 2 * kMargin, kPanelHeight + 2 * kMargin);
    setWindowTitle(QStringLiteral("启明学堂"));
    setWindowIcon(QIcon(QStringLiteral(":res/images/update/KtVoClient.ico")));
    setWindowFlags(Qt::FramelessWindowHint | Qt::Window);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    if (modal) setWindowModality(Qt::ApplicationModal);

    QSize screen(1920, 1080);
    if (QScreen* first = QGuiApplication::primaryScreen()) screen = first->availableSize();
    int x = -1;
    int y = -1;
    if (parent) {
        // A top-level parent that is not shown yet still knows where it goes.
        const QPoint topLeft =
            parent->isWindow() ? parent->geometry().topLeft() : parent->mapToGlobal(QPoint(0, 0));
        x = topLeft.x() + parent->width() / 2 - kPanelWidth / 2;
        y = topLeft.y() + parent->height() / 2 - kPanelHeight / 2;
    }
    if (!parent || x < 0 || x > screen.width() - kPanelWidth - kMargin || y < 0 ||
        y > screen.height() - kPanelHeight) {
        x = screen.width() / 2 - kPanelWidth / 2;
        y = screen.height() / 2 - kPanelHeight / 2;
    }
    move(x, y);

    m_mainWidget = new QWidget(this);
    m_mainWidget->setObjectName(QStringLiteral("MainWidget"));
    m_mainWidget->setAttribute(Qt::WA_StyledBackground);
    m_mainWidget->setGeometry(kMargin, kMargin, kPanelWidth, kPanelHeight);
    m_mainWidget->setStyleSheet(
        QStringLiteral("QWidget{border-radius:10px;background-color:rgb(255,255,255);}"));
    auto* shadow = new QGraphicsDropShadowEffect(m_mainWidget);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(QStringLiteral("#515151")));
    shadow->setOffset(0, 0);
    m_mainWidget->setGraphicsEffect(shadow);

    // Prompt page.
    m_promptPage = new QWidget(m_mainWidget);
    m_promptPage->setGeometry(0, 0, kPanelWidth, 400);
    makeStyled(m_promptPage, QRect(0, 0, kPanelWidth, 40), kStripStyle);
    makeStyled(m_promptPage, QRect(0, 0, kPanelWidth, 166),
               "QWidget{border-image:url(:res/images/update/updatebg.png);}");
    m_contentEdit = new QTextEdit(m_promptPage);
    m_contentEdit->setGeometry(20, 180, 320, 100);
    m_contentEdit->setReadOnly(true);
    m_contentEdit->setContentsMargins(0, 0, 0, 0);
    m_contentEdit->setStyleSheet(
        QStringLiteral("QTextEdit{border-style:solid;border-width:0px;font-size:14px;color:#333333;"
                       "background:transparent;}"));
    m_contentEdit->horizontalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:horizontal{height:0px;width:0px;}"));
    m_contentEdit->verticalScrollBar()->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical{width:5px;background:transparent;margin:0px;padding:0px;border:none;}"
        "QScrollBar::handle:vertical{background:rgb(232,232,232);border-radius:2px;min-height:50px;"
        "max-height:50px;}"
        "QScrollBar::handle:vertical:hover{background:rgb(232,232,232);}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;border:none;}"
        "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical{background:transparent;}"));
    if (Qt::mightBeRichText(content))
        m_contentEdit->setHtml(content);
    else
        m_contentEdit->setPlainText(content);
    applyContentLineSpacing(m_contentEdit);
    const int buttonY = m_promptPage->height() - kButtonBottom - kButtonHeight;
    m_cancelButton = makeButton(m_promptPage, QStringLiteral("取消"), false);
    m_cancelButton->move(m_promptPage->width() / 2 - kButtonWidth - 10, buttonY);
    m_updateButton = makeButton(m_promptPage, QStringLiteral("立即更新"), true);
    m_updateButton->move(m_promptPage->width() / 2 + 10, buttonY);
    if (m_forced) {
        m_cancelButton->hide();
        m_updateButton->move(m_promptPage->width() / 2 - kButtonWidth / 2, buttonY);
    }
    connect(m_cancelButton, &QPushButton::clicked, this, &CUpdateWindow::onBtCancelUpdateClicked);
    connect(m_updateButton, &QPushButton::clicked, this, &CUpdateWindow::onBtUpdateClicked);

    // Download page.
    m_downloadPage = new QWidget(m_mainWidget);
    m_downloadPage->setGeometry(0, 0, kPanelWidth, 290);
    makeStyled(m_downloadPage, QRect(0, 0, kPanelWidth, 40), kStripStyle);
    makeStyled(
        m_downloadPage, QRect(0, 0, kPanelWidth, 160),
        "QWidget{border-top-left-radius:10px;border-top-right-radius:10px;border-bottom-left-"
        "radius:0px;"
        "border-bottom-right-radius:0px;border-image:url(:res/images/update/updatedownload.png);}");
    m_progressBar = new QProgressBar(m_downloadPage);
    m_progressBar->setGeometry(30, 210, 300, 10);
    m_progressBar->setRange(0, 100);
    m_progressBar->setTextVisible(false);
    m_progressBar->setValue(10);
    m_progressBar->setStyleSheet(QStringLiteral(
        "QProgressBar{border:none;border-radius:5px;text-align:right;background:#F0F0F0;}"
        "QProgressBar::chunk{background:#FF5353;border-radius:5px;}"));
    const QString labelStyle =
        QStringLiteral("QLabel{font-size:14px;font-weight:400;color:#333333;}");
    m_statusLabel = new QLabel(m_downloadPage);
    m_statusLabel->setGeometry(30, 230, 300, 20);
    m_statusLabel->setStyleSheet(labelStyle);
    m_percentLabel = new QLabel(m_downloadPage);
    m_percentLabel->setGeometry(280, 230, 50, 20);
    m_percentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_percentLabel->setStyleSheet(labelStyle);
    m_downloadPage->hide();

    // Error page.
    m_errorPage = new QWidget(m_mainWidget);
    m_errorPage->setGeometry(0, 0, kPanelWidth, 218);
    m_errorTitleLabel = new QLabel(QStringLiteral("更新异常"), m_errorPage);
    m_errorTitleLabel->setGeometry(10, 30, 340, 25);
    m_errorTitleLabel->setAlignment(Qt::AlignCenter);
    m_errorTitleLabel->setStyleSheet(
        QStringLiteral("QLabel{font-size:18px;font-weight:500;color:#333333;}"));
    m_errorTextLabel = new QLabel(m_errorPage);
    m_errorTextLabel->setGeometry(10, 65, 340, 100);
    m_errorTextLabel->setAlignment(Qt::AlignHCenter);
    m_errorTextLabel->setWordWrap(true);
    m_errorTextLabel->setStyleSheet(
        QStringLiteral("QLabel{font-size:16px;font-weight:400;color:#666666;}"));
    connect(m_errorTextLabel, &QLabel::linkActivated, this, &CUpdateWindow::openUrl);
    const int errorButtonY = m_errorPage->height() - kButtonBottom - kButtonHeight;
    m_errorCancelButton = makeButton(m_errorPage, QStringLiteral("取消"), false);
    m_errorCancelButton->move(60, errorButtonY);
    connect(m_errorCancelButton, &QPushButton::clicked, this,
            &CUpdateWindow::onBtCancelUpdateClicked);
    m_retryButton = makeButton(m_errorPage, QStringLiteral("重新更新"), true);
    m_retryButton->move(190, errorButtonY);
    connect(m_retryButton, &QPushButton::clicked, this, &CUpdateWindow::sigRetryUpdate);
    m_errorPage->hide();

    m_closeButton = new QPushButton(m_mainWidget);
    m_closeButton->setGeometry(330, 10, 15, 15);
    m_closeButton->setStyleSheet(
        QStringLiteral("QPushButton{background:transparent;color:#FFFFFF}"));
    m_closeButton->setFont(VoClientGlobal::iconFont(16));
    m_closeButton->setText(QString(QChar(0xE653)));
    m_closeButton->setFocusPolicy(Qt::NoFocus);
    m_closeButton->setCursor(Qt::PointingHandCursor);
    connect(m_closeButton, &QPushButton::clicked, this,
            [this](bool) { onBtCancelUpdateClicked(); });
}

QPushButton* CUpdateWindow::makeButton(QWidget* parent, const QString& text, bool filled) {
    auto* button = new QPushButton(text, parent);
    button->setFixedSize(kButtonWidth, kButtonHeight);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QString::fromLatin1(filled ? kFilledStyle : kOutlinedStyle));
    return button;
}

void CUpdateWindow::setContentHeight(int height) {
    setFixedHeight(height + 2 * kMargin);
    m_mainWidget->setFixedHeight(height);
}

void CUpdateWindow::showPrompt() {
    m_downloadPage->hide();
    m_errorPage->hide();
    m_closeButton->show();
    const int pageWidth = m_promptPage->width();
    QTextDocument* doc = m_contentEdit->document();
    doc->setTextWidth(pageWidth - 40);
    const int textHeight = qBound(155, static_cast<int>(doc->size().height() + 10), 245);
    m_contentEdit->setGeometry(20, 180, pageWidth - 40, textHeight);
    m_promptPage->setFixedHeight(textHeight + 255);
    m_promptPage->show();
    const int y = m_promptPage->height() - kButtonBottom - m_cancelButton->height();
    m_cancelButton->move(pageWidth / 2 - m_cancelButton->width() - 10, y);
    if (m_forced)
        m_updateButton->move(pageWidth / 2 - m_updateButton->width() / 2, y);
    else
        m_updateButton->move(pageWidth / 2 + 10, y);
    setContentHeight(m_promptPage->height());
}

void CUpdateWindow::showDownload() {
    m_promptPage->hide();
    m_errorPage->hide();
    m_downloadPage->show();
    m_closeButton->show();
    setContentHeight(290);
}

void CUpdateWindow::showError(const QString& code, const QString& url) {
    m_promptPage->hide();
    m_downloadPage->hide();
    m_errorPage->show();
    m_closeButton->hide();
    setContentHeight(218);
    QString text = QStringLiteral("非常抱歉，更新不成功，您可重新尝试更新哦");
    if (!code.isEmpty()) text += QStringLiteral("(") + code + QStringLiteral(")");
    // The address goes into markup: quote it so it stays one attribute.
    if (!url.isEmpty())
        text +=
            QStringLiteral("<a href = \"%1\">点击这里使用浏览器打开</a>").arg(url.toHtmlEscaped());
    m_errorTextLabel->setText(text);
}

void CUpdateWindow::setStatusText(const QString& text) {
    m_statusLabel->setText(text);
}

void CUpdateWindow::setProgress(int percent) {
    m_progressBar->setValue(percent);
    m_progressBar->repaint();
    m_percentLabel->setText(QString::number(percent) + QStringLiteral("%"));
}

void CUpdateWindow::onBtCancelUpdateClicked() {
    emit sigCancelUpdate();
    CTrackReporter::instance()->track(QStringLiteral("update_cancel"), QStringLiteral("0090"));
}

void CUpdateWindow::onBtUpdateClicked() {
    emit sigStartUpdate();
    CTrackReporter::instance()->track(QStringLiteral("update_btn"), QStringLiteral("0090"));
}

void CUpdateWindow::openUrl(const QString& url) {
    const QUrl target(url);
    if (!UpdateDesktop::isWebUrl(target)) {
        qWarning().noquote() << "update link refused, not a web address:" << url;
        return;
    }
    UpdateDesktop::openUrl(target);
    emit sigQuitApp(true);
}

void CUpdateWindow::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        m_dragOffset = event->globalPos() - frameGeometry().topLeft();
        if (m_dragOffset.y() < m_dragStripHeight + kMargin) m_dragging = true;
    }
    QWidget::mousePressEvent(event);
}

void CUpdateWindow::mouseMoveEvent(QMouseEvent* event) {
    if ((event->buttons() & Qt::LeftButton) && m_dragging &&
        m_dragOffset.y() < m_dragStripHeight + kMargin && m_dragOffset.y() != -1)
        move(event->globalPos() - m_dragOffset);
    QWidget::mouseMoveEvent(event);
}

void CUpdateWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}
