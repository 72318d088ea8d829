/*
 * Builds a small arrow bubble of icon buttons and forwards each click as a signal, leaving the
 * action to whoever connects to it.
 */
#include "ccamerahovertoolarrowwidget.h"

#include "session/ktvocore.h"
#include "voclientglobal.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace {
// The glyph is a character code in the icon font, so the font has to be set for it to show as an
// icon.
QPushButton* makeArrowButton(QWidget* parent, ushort glyph) {
    auto* b = new QPushButton(parent);
    b->setFixedSize(20, 20);
    b->setStyleSheet(
        QStringLiteral("QPushButton{background:transparent;border-style:solid;border-width:0px;"
                       "color:rgba(255, 255, 255, 0.6);}QPushButton:disabled{color:#646464;}"));
    b->setFont(VoClientGlobal::iconFont(16));
    b->setText(QString(QChar(glyph)));
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}
}  // namespace

CCameraHoverToolArrowWidget::CCameraHoverToolArrowWidget(QWidget* parent)
    : CArrowWidget(0, TOP_CENTER, parent, true) {
    m_radius = 4;
    // Closing on deactivation only hides the bubble; the tile keeps it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Fits the teacher's set exactly: three 20-pixel buttons, two 5-pixel gaps and 5-pixel margins
    // on both sides make 80.
    setFixedSize(80, 40);

    QWidget* content = mainWidget() ? mainWidget() : this;
    m_btStepDown = makeArrowButton(content, 0xE65F);
    m_btPraise = makeArrowButton(content, 0xE678);
    connect(m_btStepDown, &QPushButton::clicked, this, &CCameraHoverToolArrowWidget::sigStepDown);
    connect(m_btPraise, &QPushButton::clicked, this, &CCameraHoverToolArrowWidget::sigPraise);
    // The role is read once, at construction. For others the pointer stays null, and the layout
    // below leaves out the button and its gap.
    if (CKtVoCore::instance()->isSelfTeacher()) {
        m_btRedPacket = makeArrowButton(content, 0xE67A);
        connect(m_btRedPacket, &QPushButton::clicked, this,
                &CCameraHoverToolArrowWidget::sigRedPacket);
    }

    auto* layout = new QHBoxLayout(content);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(0);
    layout->addWidget(m_btPraise);
    layout->addSpacing(5);
    layout->addWidget(m_btStepDown);
    if (m_btRedPacket) {
        layout->addSpacing(5);
        layout->addWidget(m_btRedPacket);
    }
}
