/*
 * Builds the frameless window's backgrounds and title bar and turns its buttons into requests to
 * leave or minimise. The constructor only subscribes to theme changes; initUI() creates the
 * widgets from the session's metrics, and onAppThemeColorChanged() colours whatever exists by
 * then. Back emits sigQuitClassroom at once, while close asks first and emits it on confirmation.
 * Neither closes the window here: that is left to whoever receives the signal.
 */
#include "aulinbasewindow.h"

#include "ktmessagebox.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const char* const kQuitBoxName = "quitAppMsgBox";

QPushButton* makeTitleButton(QWidget* parent, ushort glyph) {
    auto* button = new QPushButton(parent);
    button->setFixedSize(20, 20);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(VoClientGlobal::iconFont(18));
    button->setText(QString(QChar(glyph)));
    return button;
}

}  // namespace

CAulinBaseWindow::CAulinBaseWindow(QWidget* parent) : QMainWindow(parent, Qt::WindowFlags()) {
    m_dragHeight = 40;
    // The slot is virtual, so a subclass's override is what runs. The signal can arrive before
    // initUI(), which is why the slot tests each widget pointer.
    connect(CKtVoCore::instance(), &CKtVoCore::sigAppThemeColorChanged, this,
            &CAulinBaseWindow::onAppThemeColorChanged);
}

CAulinBaseWindow::~CAulinBaseWindow() = default;

// For an area of 1920 x 1040 at the origin, a 1200 x 800 window lands at (360, 120). A 1200 wide
// window in a 1000 wide area would give x = -100, which becomes 0, so the left edge with the back
// button stays visible.
QPoint CAulinBaseWindow::centredPosition(const QRect& area, int width, int height) {
    const int x = area.left() + (area.width() - width) / 2;
    const int y = area.top() + (area.height() - height) / 2;
    return QPoint(qMax(0, x), qMax(0, y));
}

// Meant to run once per window, as each call creates a new set of widgets. The order matters: the
// size is fixed before the backgrounds and the title bar copy width() and height(), and the title
// bar is created after the background so that it stacks above it.
void CAulinBaseWindow::initUI() {
    const UIMessage& ui = CKtVoCore::instance()->m_uiMessage;
    m_dragHeight = ui.titleBarHeight;
    const QRect area = VoClientGlobal::screenAvailableRect();
    // Never taller than the screen's free area (the metrics may add a row, and
    // a student's take the whole screen): the title bar stays on the screen.
    int windowHeight = ui.windowHeight;
    // The height test skips the limit when no screen area is known; an empty rectangle would
    // otherwise shrink the window to nothing.
    if (area.height() > 0 && windowHeight > area.height()) windowHeight = area.height();
    setFixedSize(ui.windowWidth, windowHeight);
    setWindowTitle(QStringLiteral("启明学堂"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint);

    m_bgWidget = new QWidget(this);
    m_bgWidget->setGeometry(0, 0, width(), height());
    m_innerBgWidget = new QWidget(m_bgWidget);
    m_innerBgWidget->setGeometry(0, 0, width(), height());

    const QPoint pos = centredPosition(area, width(), height());
    move(pos);
    qInfo() << "main window available rect:" << area << pos.x() << pos.y();

    m_titleBar = new QWidget(this);
    m_titleBar->setGeometry(0, 0, width(), m_dragHeight);

    m_btBack = makeTitleButton(m_titleBar, 0xE650);
    connect(m_btBack, &QPushButton::clicked, this, &CAulinBaseWindow::onBtBackClicked);
    m_stretchWidget = new QWidget(m_titleBar);
    // Takes all the spare width, which pushes the back button to the left end and the fixed box to
    // the right.
    m_stretchWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    auto* rightBox = new QWidget(m_titleBar);
    // The width follows from the positions below: the close button starts at 75 and is 20 wide,
    // ending exactly at 95. Moving a button means adjusting this too.
    rightBox->setFixedSize(95, m_dragHeight);
    rightBox->setStyleSheet(QStringLiteral("QWidget{background:transparent;}"));
    m_separator = new QLabel(rightBox);
    m_separator->setGeometry(18, 12, 1, 15);
    m_btMinimize = makeTitleButton(rightBox, 0xE70D);
    m_btMinimize->move(37, 10);
    connect(m_btMinimize, &QPushButton::clicked, this, &CAulinBaseWindow::onBtMinimizeClicked);
    m_btClose = makeTitleButton(rightBox, 0xE70C);
    m_btClose->move(75, 10);
    connect(m_btClose, &QPushButton::clicked, this, &CAulinBaseWindow::onBtCloseClicked);

    auto* layout = new QHBoxLayout(m_titleBar);
    layout->setContentsMargins(15, 0, 15, 0);
    layout->setSpacing(0);
    layout->addWidget(m_btBack);
    layout->addWidget(m_stretchWidget);
    layout->addWidget(rightBox);
}

void CAulinBaseWindow::onAppThemeColorChanged() {
    const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    if (m_bgWidget)
        m_bgWidget->setStyleSheet(
            QStringLiteral("QWidget{background-color:%1;}").arg(theme.color1));
    // The inner widget has its own sheet because the background's QWidget rule also reaches its
    // children.
    if (m_innerBgWidget)
        m_innerBgWidget->setStyleSheet(
            QStringLiteral("QWidget{%1;}")
                .arg(theme.backImageQSS(theme.backgroundImg, theme.backgroundType)));
    const QString buttonQss =
        QStringLiteral(
            "QPushButton{border-style:solid;border-width:0px;background:transparent;color:%1;}")
            .arg(theme.textColorMedium);
    if (m_btBack) m_btBack->setStyleSheet(buttonQss);
    if (m_separator)
        m_separator->setStyleSheet(
            QStringLiteral("QLabel{border-style:solid;border-width:0px;background-color:%1;}")
                .arg(theme.textColorMedium));
    if (m_btMinimize) m_btMinimize->setStyleSheet(buttonQss);
    if (m_btClose) m_btClose->setStyleSheet(buttonQss);
    // Comes last, so subclass styling is applied over the colours set above.
    updateThemeStyle();
}

void CAulinBaseWindow::onBtBackClicked() {
    emit sigQuitClassroom(false, false, false);
}

void CAulinBaseWindow::onBtMinimizeClicked() {
    showMinimized();
}

void CAulinBaseWindow::onBtCloseClicked() {
    // One box at a time: further clicks while it is open do nothing.
    if (VoClientGlobal::hasTopLevelWidget(QString::fromLatin1(kQuitBoxName))) return;
    // The object name must be the one tested above, as that lookup is all that keeps a second box
    // from opening. Only the right button is connected to quitting.
    auto* box = new CKtMessageBox(this, true);
    box->setObjectName(QString::fromLatin1(kQuitBoxName));
    box->setContent(QStringLiteral("确定要退出启明学堂吗？"));
    connect(box, &KtBaseMsgBox::sigBtRightClicked, this, &CAulinBaseWindow::onConfirmQuitClassroom);
    box->showMsgBox();
}

void CAulinBaseWindow::onConfirmQuitClassroom() {
    emit sigQuitClassroom(true, false, false);
}
