/*
 * Lays out a checkable picture button beside a small drawing board and returns both to their
 * untouched state on request. The constructor creates and sizes everything; afterwards Qt's button
 * handling and the board itself respond to the pen, with no signal connected here. The reset
 * depends on the button group made in the constructor and may be repeated at will.
 */
#include "formtabletdetect.h"

#include "drawingboardwidget.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The checked picture comes from the :checked rule alone, so changing the button's checked state
// is enough to change what the user sees.
const char kTabletPageStyle[] =
    "FormTabletDetect{min-width:350px;max-width:350px;min-height:90px;background:#FFFFFF;}"
    "QLabel#tablet_label{min-width:90px;max-width:90px;min-height:20px;max-height:20px;"
    "font-size:14px;font-weight:bold;color:#333333;}"
    "QLabel#tablet_tip_label{min-width:200px;max-width:200px;min-height:20px;max-height:20px;"
    "font-size:14px;color:rgba(153,153,153,1);}"
    "QPushButton#vo_button{border:none;border-radius:0px;background:transparent;"
    "border-image:url(:/res/images/device_detect/vo.png);}"
    "QPushButton#vo_button:checked{border-image:url(:/res/images/device_detect/vo_checked.png);}"
    "CDrawingBoardWidget#drawing_board{background:#FFFFFF;border-radius:8px;"
    "border:2px solid rgba(246,246,246,1);}";

}  // namespace

FormTabletDetect::FormTabletDetect(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto* head = new QHBoxLayout;
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(10);
    auto* title = new QLabel(tr("Tablet"), this);
    title->setObjectName(QStringLiteral("tablet_label"));
    auto* tip = new QLabel(tr("click buttons with tablet."), this);
    tip->setObjectName(QStringLiteral("tablet_tip_label"));
    tip->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    head->addWidget(title);
    head->addWidget(tip, 0, Qt::AlignLeft | Qt::AlignVCenter);
    head->addStretch();
    column->addLayout(head);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    m_tabletButton = new QPushButton(this);
    m_tabletButton->setObjectName(QStringLiteral("vo_button"));
    m_tabletButton->setFlat(true);
    m_tabletButton->setFocusPolicy(Qt::NoFocus);
    m_tabletButton->setCursor(Qt::PointingHandCursor);
    m_tabletButton->setFixedSize(60, 60);
    // Without this a tap would leave no mark, and setChecked in reset would do nothing.
    m_tabletButton->setCheckable(true);
    m_tabletButton->setAutoExclusive(true);
    // Qt lets a lone auto-exclusive button be unchecked by a second click;
    // an exclusive group of one does not.
    m_exclusiveGroup = new QButtonGroup(this);
    m_exclusiveGroup->setExclusive(true);
    m_exclusiveGroup->addButton(m_tabletButton);
    m_drawingBoard = new CDrawingBoardWidget(this);
    m_drawingBoard->setObjectName(QStringLiteral("drawing_board"));
    // The row fits the page's 350 px: 60 for the button, 10 of spacing and 245 for the board make
    // 315.
    m_drawingBoard->setFixedSize(245, 56);
    row->addWidget(m_tabletButton);
    row->addWidget(m_drawingBoard);
    row->addStretch();
    column->addLayout(row);
    column->addStretch();

    setStyleSheet(QString::fromLatin1(kTabletPageStyle));
}

void FormTabletDetect::reset() {
    if (m_tabletButton) {
        // The group would keep its one button checked.
        m_exclusiveGroup->setExclusive(false);
        // For a button in a group Qt goes by the group's exclusive flag and ignores the button's
        // own auto-exclusive one, so lifting the group's flag is enough for the uncheck to take
        // effect.
        m_tabletButton->setChecked(false);
        // Left off, the flag would let a second tap uncheck the button after the first reset.
        m_exclusiveGroup->setExclusive(true);
    }
    if (m_drawingBoard) m_drawingBoard->clearBoard();
}
