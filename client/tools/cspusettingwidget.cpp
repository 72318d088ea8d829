/*
 * Builds the goods setting popup and turns its two controls into socket calls and changes in
 * CSpuManager. Flipping the switch reports the new state through CSocketControl first, then
 * updates the goods window. The reset button closes the popup, empties the goods list and opens
 * the shop window. The popup keeps no goods of its own: the count is read from CSpuManager when
 * updateSpuCount is called, so a caller has to refresh it after the list changes.
 */
#include "cspusettingwidget.h"

#include "core/csocketcontrol.h"
#include "cspumanager.h"
#include "shadowedpanel.h"
#include "switchbutton.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

CSpuSettingWidget::CSpuSettingWidget(QWidget* parent) : QWidget(parent) {
    // The style sheet fixes the inner panel at 220 by 140, so this size leaves 8 px over in each
    // direction.
    setFixedSize(kWidth, kHeight);
    // Qt closes a Popup window on a press outside it, so closing does not depend on the popup's
    // own controls; closeEvent covers that path too.
    setWindowFlags(Qt::FramelessWindowHint | Qt::Popup | Qt::NoDropShadowWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    initUI();
    initStyleSheet();
}

CSpuSettingWidget::~CSpuSettingWidget() = default;

// The object names given here are the selectors of initStyleSheet; a renamed widget silently loses
// its size and colours.
void CSpuSettingWidget::initUI() {
    QWidget* main = ShadowedPanel::build(this);

    auto* column = new QVBoxLayout(main);
    column->setContentsMargins(0, 0, 0, 18);
    column->setSpacing(19);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(15, 8, 15, 13);
    header->setSpacing(5);
    auto* title = new QLabel(QStringLiteral("商品橱窗"), main);
    title->setObjectName(QStringLiteral("title_label"));
    m_numberLabel = new QLabel(QStringLiteral("(5)"), main);
    m_numberLabel->setObjectName(QStringLiteral("number_label"));
    m_numberLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_switch = new CSwitchButton(main);
    m_switch->setObjectName(QStringLiteral("spu_setting_button"));
    m_switch->setCursor(Qt::PointingHandCursor);
    // The track has the same colour in both states, so the handle's colour and position are what
    // tell on from off.
    m_switch->setBgColorOff(QColor(40, 40, 40));
    m_switch->setBgColorOn(QColor(40, 40, 40));
    m_switch->setHandleColorOff(QColor(127, 127, 127));
    m_switch->setHandleColorOn(QColor(239, 76, 79));
    m_switch->setTrackSize(24, 10);
    m_switch->setSpace(1);
    header->addWidget(title);
    header->addWidget(m_numberLabel, 0, Qt::AlignLeft);
    header->addStretch();
    header->addWidget(m_switch, 0, Qt::AlignRight | Qt::AlignVCenter);
    column->addLayout(header);

    auto* line = new QLabel(main);
    line->setObjectName(QStringLiteral("separator_line"));
    column->addWidget(line);

    m_resetButton = new QPushButton(QStringLiteral("重新设置"), main);
    m_resetButton->setObjectName(QStringLiteral("resetting_button"));
    m_resetButton->setFocusPolicy(Qt::NoFocus);
    m_resetButton->setCursor(Qt::PointingHandCursor);
    column->addWidget(m_resetButton, 0, Qt::AlignHCenter);

    auto* tip = new QLabel(QStringLiteral("*重新设置将关闭当前橱窗*"), main);
    tip->setObjectName(QStringLiteral("resetting_tip_label"));
    tip->setAlignment(Qt::AlignCenter);
    column->addWidget(tip, 0, Qt::AlignHCenter);
    column->addStretch();

    // toggled also fires when code changes the switch, not just on a click, which is why
    // setSwitchChecked has to block it.
    connect(m_switch, &CSwitchButton::toggled, this, &CSpuSettingWidget::onBtSpuSettingClicked);
    connect(m_resetButton, &QPushButton::clicked, this, &CSpuSettingWidget::onBtReSettingClicked);
}

void CSpuSettingWidget::initStyleSheet() {
    setStyleSheet(QStringLiteral(
        "CSpuSettingWidget{background:transparent;border:none;}"
        "QWidget{font-family:'Microsoft YaHei';}"
        "#main_widget{min-width:220px;max-width:220px;min-height:140px;max-height:140px;"
        "background:rgba(69,69,69,1);border-radius:4px;border:none;}"
        "#title_label{min-width:56px;max-width:56px;min-height:20px;max-height:20px;"
        "font-size:14px;font-weight:400;color:#FFFFFF;line-height:20px;}"
        "#number_label{min-width:37px;max-width:37px;min-height:20px;max-height:20px;"
        "font-size:14px;font-weight:400;color:rgba(255,255,255,0.5);line-height:20px;}"
        "#separator_line{min-height:1px;max-height:1px;background:rgba(255,255,255,0.1);"
        "border:none;}"
        "#resetting_button{min-width:88px;max-width:88px;min-height:28px;max-height:28px;"
        "border:1px solid rgba(255,255,255,0.5);border-radius:14px;font-size:14px;"
        "font-weight:400;color:#FFFFFF;line-height:20px;background:transparent;}"
        // 16 px high: a 12 px text's strokes reach past a 12 px line and were cut.
        "#resetting_tip_label{min-width:145px;max-width:145px;min-height:16px;"
        "max-height:16px;font-size:12px;font-weight:400;color:rgba(255,255,255,0.5);"
        "line-height:12px;}"));
}

void CSpuSettingWidget::setSwitchChecked(bool checked) {
    if (!m_switch) return;
    // Without the blocker, mirroring a state into the switch would run onBtSpuSettingClicked and
    // send that state out again as if the teacher had chosen it. The blocker ends with the
    // function, so later clicks signal as usual.
    const QSignalBlocker quiet(m_switch);
    m_switch->setChecked(checked);
}

void CSpuSettingWidget::updateSpuCount() {
    if (!m_numberLabel) return;
    const int count = CSpuManager::instance()->spuCount();
    // Three goods give "(3)"; an empty list blanks the label instead of showing "(0)".
    m_numberLabel->setText(count == 0 ? QString() : QStringLiteral("(%1)").arg(count));
}

void CSpuSettingWidget::onBtSpuSettingClicked(bool checked) {
    CSocketControl::instance()->spuWindowSwitch(checked);
    CSpuManager* manager = CSpuManager::instance();
    manager->setSpuWindowOpen(checked);
    // Turning the switch on also brings up the goods box; turning it off leaves everything to
    // setSpuWindowOpen.
    if (checked) manager->showGoodsBox();
}

void CSpuSettingWidget::onBtReSettingClicked() {
    // Closing comes first, so sigClosed has gone out and the popup is gone before the shop window
    // appears.
    close();
    CSocketControl::instance()->resetSpuList();
    CSpuManager* manager = CSpuManager::instance();
    // The goods window is switched off while the old list is still in place; the list is emptied
    // next, and then the shop window opens for a new choice.
    manager->setSpuWindowOpen(false);
    manager->setSpuList({});
    manager->showShopWindow();
}

// A QWidget subclass does not paint its style sheet background by itself; drawing PE_Widget makes
// the CSpuSettingWidget rule take effect.
void CSpuSettingWidget::paintEvent(QPaintEvent*) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void CSpuSettingWidget::closeEvent(QCloseEvent* event) {
    emit sigClosed();
    QWidget::closeEvent(event);
}
