/*
 * Shows a short message in a small frameless window near an anchor widget. showTip() sets look and
 * text, shows and sizes the window, places it and may start a timer that hides or closes it. The
 * looks come from a table searched by tip type. One tip object can serve many messages as long as
 * it is hidden and not closed.
 */
#include "messagetip.h"

#include "kitgeometry.h"
#include "voclientglobal.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>

namespace {

// One row per tip type. A row with glyph 0 may leave iconStyle null, since setTipType() returns
// before reading it.
struct TipLook {
    int type;
    const char* mainStyle;
    const char* textStyle;
    const char* iconStyle;
    ushort glyph;  // 0: no icon
};

const char kPaleRed[] =
    "QWidget{border-style:solid;border-width:0px;border-radius:4px;background-color:#FEF0F0;}";
const char kRedText[] = "background:transparent;font-size:14px;color:#FF3D3D;";
const char kRedIcon[] = "background:transparent;color:#ff0000;";

const TipLook kTipLooks[] = {
    {CMessageTip::WRONG, kPaleRed, kRedText, kRedIcon, 0xE6C5},
    {CMessageTip::ERROR, kPaleRed, kRedText, kRedIcon, 0xE6C1},
    {CMessageTip::SUCCESS, kPaleRed, "background:transparent;font-size:14px;color:#75CC6C;",
     "background:transparent;color:#00ff00;", 0xE609},
    {CMessageTip::INFO,
     "QWidget{border-style:solid;border-width:0px;border-radius:4px;"
     "background-color:rgb(69,69,69);}",
     "QLabel{background:transparent;font-size:14px;color:rgba(255,255,255,0.8);}", nullptr, 0},
    {CMessageTip::WARNING,
     "QWidget{border-style:solid;border-width:0px;border-radius:4px;"
     "background-color:rgb(253,246,236);}",
     "QLabel{background:transparent;font-size:14px;color:rgb(230,162,60);}",
     "background:transparent;color:rgb(230,162,60);", 0xE6C5},
};

// Null for a type without a row; the pointer leads into the static table and is not to be freed.
const TipLook* lookOf(int type) {
    for (const TipLook& look : kTipLooks)
        if (look.type == type) return &look;
    return nullptr;
}

}  // namespace

CMessageTip::CMessageTip(QWidget* parent, int tipType) : QWidget(parent) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_TranslucentBackground);

    auto* outer = new QHBoxLayout(this);
    // The window itself is translucent, so this inner widget carries the background and the
    // rounded corners.
    m_mainWidget = new QWidget(this);
    outer->addWidget(m_mainWidget);
    auto* inner = new QHBoxLayout(m_mainWidget);
    inner->setContentsMargins(10, 5, 10, 5);
    m_iconLabel = new QLabel(m_mainWidget);
    VoClientGlobal::loadIconFont();
    m_iconLabel->setFont(VoClientGlobal::iconFont(18));
    m_textLabel = new QLabel(m_mainWidget);
    inner->addWidget(m_iconLabel);
    inner->addWidget(m_textLabel);

    // setTipType() skips a type equal to the current one, so it needs a defined start value; a
    // tipType of 0 therefore applies no look here.
    m_tipType = 0;
    setTipType(tipType);
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &CMessageTip::onCountTimerTimeout);
}

CMessageTip::~CMessageTip() = default;

void CMessageTip::showTip(const QString& text, QWidget* anchor, bool autoHide, int tipType,
                          const QString& detail) {
    // A timer left from the previous message would hide the new one too early, even one shown
    // without autoHide.
    m_hideTimer.stop();
    setTipType(tipType);
    m_textLabel->setText(KitGeometry::tipText(text, detail));
    qInfo().noquote() << "message tip shown:" << m_textLabel->text();
    // Shown and sized first, so the tip has the width of the new text when it
    // is placed; a tip already up would otherwise keep its old width for now.
    show();
    m_mainWidget->updateGeometry();
    adjustSize();
    moveToWidget(anchor);
    if (autoHide) m_hideTimer.start(kAutoHideMsec);
}

void CMessageTip::setCloseOnTimeout(bool close) { m_closeOnTimeout = close; }

// Read at the next placement; a tip already on screen stays where it is.
void CMessageTip::setTopOffset(int pixels) { m_topOffset = pixels; }

void CMessageTip::moveToWidget(QWidget* anchor) {
    std::optional<QRect> anchorRect;
    // The tip is a window of its own, so move() needs screen coordinates. Without an anchor the
    // optional stays empty, and the position comes from the tip width, the offset and the screen
    // width.
    if (anchor) anchorRect = QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    int screenWidth = 0;
    int availableHeight = 0;
    int fullHeight = 0;
    VoClientGlobal::getScreenSize(screenWidth, availableHeight, fullHeight);
    move(KitGeometry::tipPosition(anchorRect, width(), m_topOffset, screenWidth));
}

void CMessageTip::setTipType(int tipType) {
    if (tipType == m_tipType) return;
    m_tipType = tipType;
    const TipLook* look = lookOf(tipType);
    // The new type is recorded, but the styles of the previous look stay.
    if (!look) return;
    m_mainWidget->setStyleSheet(QString::fromUtf8(look->mainStyle));
    m_textLabel->setStyleSheet(QString::fromUtf8(look->textStyle));
    if (look->glyph == 0) {
        m_iconLabel->hide();
        // Only the text-only look centres its text; later looks keep it.
        m_textLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
        return;
    }
    m_iconLabel->setStyleSheet(QString::fromUtf8(look->iconStyle));
    m_iconLabel->setText(QString(QChar(look->glyph)));
    // Needed after a text-only look, which hid the icon.
    m_iconLabel->show();
}

void CMessageTip::onCountTimerTimeout() {
    // Closing also deletes the tip, because of WA_DeleteOnClose, so a caller that asked for it
    // should hold a QPointer. A hidden tip can be shown again with showTip().
    if (m_closeOnTimeout)
        close();
    else
        hide();
}
