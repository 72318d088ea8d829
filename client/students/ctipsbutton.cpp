/*
 * Stacks a glyph, a caption and a dot inside a push button and shows a hover tip above it while it
 * is disabled. setBtnDisabled keeps the flag and setTips the text that eventFilter tests. The
 * button filters its own events: an enter builds the tip, and a leave or hide drops it through
 * closeTip, as re-enabling does. The caption's colour hangs on a dynamic property that the style
 * sheet from setButtonInfo selects by, so setLabelState has to re-polish the label.
 */
#include "ctipsbutton.h"

#include "tipswidget.h"
#include "voclientglobal.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

CTipsButton::CTipsButton(QWidget* parent)
    : QPushButton(parent),
      m_iconLabel(new QLabel(this)),
      m_textLabel(new QLabel(this)),
      m_dotLabel(new QLabel(this)) {
    setStyleSheet(QStringLiteral("QPushButton{background:transparent;border-style:solid;"
                                 "border-width:0px;color:#FFFFFF;}"
                                 "QPushButton:disabled{color:#646464;}"));
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // The button is its own event filter, so eventFilter sees enter, leave and hide before the
    // usual handlers do.
    installEventFilter(this);

    m_iconLabel->setAlignment(Qt::AlignHCenter);
    m_textLabel->setAlignment(Qt::AlignHCenter);
    // The sheet from setButtonInfo matches on this property; without a first value neither state
    // rule would apply.
    m_textLabel->setProperty("state", "0");
    m_dotLabel->setObjectName(QStringLiteral("labelDot"));
    m_dotLabel->setStyleSheet(QStringLiteral(
        "QLabel#labelDot{min-width:6px; max-width:6px;min-height:6px;max-height:6px;"
        "background:rgba(239,76,79,1);border-radius:3px;}"));
    m_dotLabel->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addStretch(1);
    auto* dotRow = new QHBoxLayout;
    dotRow->setContentsMargins(0, 0, 11, 0);
    dotRow->setSpacing(0);
    dotRow->addStretch(1);
    dotRow->addWidget(m_dotLabel);
    layout->addLayout(dotRow);
    layout->addWidget(m_iconLabel);
    layout->addSpacing(3);
    layout->addWidget(m_textLabel);
    layout->addStretch(1);
}

CTipsButton::~CTipsButton() = default;

void CTipsButton::setButtonInfo(const QChar& icon, const QString& text, int iconSize,
                                int fontSize, int fontWeight) {
    m_iconLabel->setFont(VoClientGlobal::iconFont(iconSize));
    m_iconLabel->setText(QString(icon));
    m_iconLabel->setStyleSheet(
        QStringLiteral("QLabel{background:transparent;border-style:solid;border-width:0px;"
                       "color:rgba(255,255,255,0.8);}QLabel:disabled{color:#646464;}"));
    m_textLabel->setText(text);
    // Each arg() fills the lowest number left, so size 12 and weight 400 go to %1 and %2, then
    // again to %3 and %4: both states share one font. The disabled rule stands last because the
    // later rule wins at equal specificity.
    m_textLabel->setStyleSheet(
        QStringLiteral(
            "QLabel[state=\"0\"]{background:transparent;border-style:solid;border-width:0px;"
            "font-family:\"Microsoft YaHei\";font-size:%1px;font-weight:%2;"
            "color:rgba(255,255,255,0.8);}"
            "QLabel[state=\"1\"]{background:transparent;border-style:solid;border-width:0px;"
            "font-family:\"Microsoft YaHei\";font-size:%3px;font-weight:%4;"
            "color:rgb(68, 210, 125);}QLabel:disabled{color:#646464;}")
            .arg(fontSize)
            .arg(fontWeight)
            .arg(fontSize)
            .arg(fontWeight));
}

void CTipsButton::setIconAndText(const QChar& icon, const QString& text) {
    m_iconLabel->setText(QString(icon));
    setLabelText(text);
}

void CTipsButton::setLabelText(const QString& text) {
    m_textLabel->setText(text);
}

void CTipsButton::setLabelState(const QString& state) {
    // Qt does not look at attribute selectors again when a dynamic property changes; unpolish and
    // polish make it pick the rule for the new value.
    m_textLabel->setProperty("state", state);
    m_textLabel->style()->unpolish(m_textLabel);
    m_textLabel->style()->polish(m_textLabel);
    m_textLabel->update();
}

void CTipsButton::setTips(const QString& tips) {
    m_tips = tips;
}

// The shortcut also compares the widgets' own WA_ForceDisabled flags, so a plain setDisabled()
// made on the button or a label is still put right.
void CTipsButton::setBtnDisabled(bool disabled) {
    // Group rows set the same state again on most member changes.
    if (disabled == m_disabled && testAttribute(Qt::WA_ForceDisabled) == disabled &&
        m_iconLabel->testAttribute(Qt::WA_ForceDisabled) == disabled &&
        m_textLabel->testAttribute(Qt::WA_ForceDisabled) == disabled && !m_tip)
        return;
    m_disabled = disabled;
    m_iconLabel->setDisabled(disabled);
    m_textLabel->setDisabled(disabled);
    setDisabled(disabled);
    // A tip saying why it is disabled must not outlive the reason.
    if (!disabled) closeTip();
}

void CTipsButton::setDotVisible(bool visible) {
    m_dotLabel->setVisible(visible);
}

// Can run while the tip's own enter event is being handled, hence deleteLater and not delete. The
// filter comes off first so that closing sends nothing back through eventFilter.
void CTipsButton::closeTip() {
    if (!m_tip) return;
    m_tip->removeEventFilter(this);
    m_tip->close();
    // Each hover makes a new bubble; the old one must not pile up.
    m_tip->deleteLater();
    m_tip = nullptr;
}

bool CTipsButton::eventFilter(QObject* watched, QEvent* event) {
    if (watched == this) {
        if (event->type() == QEvent::Enter && m_disabled && !m_tips.isEmpty()) {
            if (!m_tip) {
                m_tip = new CTipsWidget(this, false, QStringLiteral("#000000"),
                                        QStringLiteral("#FFFFFF"), 4, false);
                m_tip->installEventFilter(this);
            }
            m_tip->setText(m_tips);
            m_tip->show();
            // Centres the tip with its bottom edge on the button's top: for a button 60 wide and a
            // tip 100 by 30 the offset is (50 - 30, 30). Text and show() come first because the
            // size is read here.
            m_tip->move(mapToGlobal(QPoint(0, 0)) -
                        QPoint(m_tip->width() / 2 - width() / 2, m_tip->height()));
        } else if (event->type() == QEvent::Leave || event->type() == QEvent::Hide) {
            closeTip();
        }
    } else if (m_tip && watched == m_tip.data() && event->type() == QEvent::Enter) {
        closeTip();
    }
    return QPushButton::eventFilter(watched, event);
}

CTipsWidget* CTipsButton::tipWidget() const {
    return m_tip.data();
}
