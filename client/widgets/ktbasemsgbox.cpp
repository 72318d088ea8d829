/*
 * Builds a frameless, translucent window around an inner main widget that carries the background,
 * the shadow and three buttons. Placement and button geometry come from KitGeometry, measured from
 * the content size. Each button's click runs a virtual slot that closes the box and then emits its
 * signal. The mouse handlers share the press offset and the drag flag: a press in the top band
 * starts a drag, moves carry the window along, and the left release ends it.
 */
#include "ktbasemsgbox.h"

#include "kitgeometry.h"
#include "maskwidget.h"
#include "voclientglobal.h"

#include <QGraphicsDropShadowEffect>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace {

// The parts that differ between light and dark; the left and right buttons look the same in both.
struct BoxLook {
    const char* mainStyle;
    const char* closeStyle;
};

const BoxLook kLight = {
    "QWidget#MainWidget{border-radius:10px;background-color:rgb(255,255,255);}",
    "QPushButton{background-color:#ffffff;border-style:solid;color:grey;}"};
const BoxLook kDark = {
    "QWidget#MainWidget{border-radius:10px;background-color:#454545;}",
    "QPushButton{border-style:solid;background:transparent;color:rgba(255,255,255,0.5);}"};

const char kLeftStyle[] =
    "QPushButton{border: 1px solid #EF4C4F;border-radius:22px;background-color:#ffffff;"
    "font-size:16px;font-weight:500;color:#EF4C4F;}";
const char kRightStyle[] =
    "QPushButton{border-style:solid;border-width:0px;border-radius:22px;"
    "background-color:#EF4C4F;font-size:16px;font-weight:500;color:#ffffff;}"
    "QPushButton:disabled{background-color:rgb(250,201,202);}";

// Falls back to 1920 x 1080 when no screen is attached; otherwise it is the first screen's area
// without task bars and the like.
QSize screenSize() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return QSize(1920, 1080);
    return screens.first()->availableSize();
}

// The parent owns the button. Without focus, a click leaves the keyboard focus where it was.
QPushButton* makeButton(QWidget* parent, const QString& text, const char* style) {
    auto* button = new QPushButton(text, parent);
    button->setStyleSheet(QString::fromUtf8(style));
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

}  // namespace

// A mask is created before the box itself, as its QWidget parent. The `parent` argument still
// means the caller's widget, while parentWidget() is then the mask.
KtBaseMsgBox::KtBaseMsgBox(int contentWidth, int contentHeight, QWidget* parent, bool withMask,
                           int maskOption, bool dark)
    : QWidget(withMask ? new CMaskWidget(parent, maskOption) : parent),
      m_withMask(withMask),
      m_dragBand(KitGeometry::kMsgBoxDragBand) {
    const int m = KitGeometry::kMsgBoxShadowMargin;
    const QSize content(contentWidth, contentHeight);
    if (auto* mask = qobject_cast<CMaskWidget*>(parentWidget())) mask->setContentWidget(this);

    // A window first: turning a placed child into a window may lose its place.
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    // Closing deletes the box, so it must be created with new and not used after control returns
    // to the event loop.
    setAttribute(Qt::WA_DeleteOnClose);

    // The margin leaves room for the shadow, which would otherwise be clipped at the window's
    // edge.
    setFixedSize(contentWidth + 2 * m, contentHeight + 2 * m);
    // Stays empty without a parent. The caller's widget is measured in global coordinates because
    // the box is a window of its own.
    std::optional<QRect> parentRect;
    if (parent) parentRect = QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size());
    move(KitGeometry::msgBoxPosition(parentRect, screenSize(), content));

    const BoxLook& look = dark ? kDark : kLight;
    m_mainWidget = new QWidget(this);
    // Both main styles select QWidget#MainWidget; without this name the background and the rounded
    // corners would not apply.
    m_mainWidget->setObjectName(QStringLiteral("MainWidget"));
    m_mainWidget->setGeometry(m, m, contentWidth, contentHeight);
    m_mainWidget->setStyleSheet(QString::fromUtf8(look.mainStyle));
    auto* shadow = new QGraphicsDropShadowEffect(m_mainWidget);
    shadow->setBlurRadius(10);
    shadow->setColor(QColor(QStringLiteral("#323232")));
    shadow->setOffset(0, 0);
    m_mainWidget->setGraphicsEffect(shadow);

    VoClientGlobal::loadIconFont();
    // The character lies in Unicode's private use area, so it shows properly only with the icon
    // font set below.
    m_closeButton = makeButton(m_mainWidget, QString(QChar(0xE70C)), look.closeStyle);
    m_closeButton->setFont(VoClientGlobal::iconFont(16));
    m_closeButton->setGeometry(KitGeometry::msgBoxCloseButtonRect(content));
    m_leftButton = makeButton(m_mainWidget, QStringLiteral("取消"), kLeftStyle);
    m_leftButton->setGeometry(KitGeometry::msgBoxLeftButtonRect(content));
    m_rightButton = makeButton(m_mainWidget, QStringLiteral("确认"), kRightStyle);
    m_rightButton->setGeometry(KitGeometry::msgBoxRightButtonRect(content));

    // The slots are virtual, so an override in a subclass runs on a click without a connection of
    // its own.
    connect(m_closeButton, &QPushButton::clicked, this, &KtBaseMsgBox::onCloseWindow);
    connect(m_leftButton, &QPushButton::clicked, this, &KtBaseMsgBox::onBtLeftClicked);
    connect(m_rightButton, &QPushButton::clicked, this, &KtBaseMsgBox::onBtRightClicked);
}

KtBaseMsgBox::~KtBaseMsgBox() = default;

void KtBaseMsgBox::showMsgBox() {
    show();
    activateWindow();
}

void KtBaseMsgBox::hideCloseButton() { m_closeButton->hide(); }

void KtBaseMsgBox::hideRightButton() { m_rightButton->hide(); }

void KtBaseMsgBox::showRightButtonOnly() {
    m_leftButton->hide();
    m_rightButton->move(
        KitGeometry::msgBoxSingleButtonPos(m_mainWidget->size(), m_rightButton->size()));
}

void KtBaseMsgBox::setLeftButtonText(const QString& text) { m_leftButton->setText(text); }

void KtBaseMsgBox::setRightButtonText(const QString& text) { m_rightButton->setText(text); }

void KtBaseMsgBox::setMovable(bool movable) { m_movable = movable; }

// setWindowFlags keeps the parent, so a mask given at construction is still found here.
void KtBaseMsgBox::setMaskColor(const QColor& color, double opacity) {
    if (auto* mask = qobject_cast<CMaskWidget*>(parentWidget())) mask->setMaskColor(color, opacity);
}

// Emitting after close() works because WA_DeleteOnClose deletes through deleteLater: the object
// lives until the event loop runs again. The two slots below rely on this too.
void KtBaseMsgBox::onCloseWindow() {
    close();
    emit sigCloseClicked();
}

void KtBaseMsgBox::onBtLeftClicked() {
    close();
    emit sigBtLeftClicked();
}

void KtBaseMsgBox::onBtRightClicked() {
    close();
    emit sigBtRightClicked();
}

bool KtBaseMsgBox::event(QEvent* event) { return QWidget::event(event); }

void KtBaseMsgBox::mousePressEvent(QMouseEvent* event) {
    if (m_movable && event->button() == Qt::LeftButton) {
        // Pressing at (500, 300) with the window at (400, 280) stores (100, 20); moving the
        // pointer to (520, 310) then puts the window at (420, 290).
        m_pressOffset = event->globalPos() - frameGeometry().topLeft();
        if (KitGeometry::msgBoxPressStartsDrag(m_pressOffset.y(), m_dragBand)) m_dragging = true;
    }
    QWidget::mousePressEvent(event);
}

void KtBaseMsgBox::mouseMoveEvent(QMouseEvent* event) {
    // buttons() is asked because button() is NoButton in a move event. Testing m_movable again
    // stops a running drag once setMovable(false) is called.
    if (m_movable && (event->buttons() & Qt::LeftButton) && m_dragging &&
        KitGeometry::msgBoxPressStartsDrag(m_pressOffset.y(), m_dragBand) &&
        m_pressOffset.y() != -1) {
        move(event->globalPos() - m_pressOffset);
    }
    QWidget::mouseMoveEvent(event);
}

void KtBaseMsgBox::mouseReleaseEvent(QMouseEvent* event) {
    // Releasing another button leaves a left-button drag running.
    if (event->button() == Qt::LeftButton) m_dragging = false;
    QWidget::mouseReleaseEvent(event);
}
