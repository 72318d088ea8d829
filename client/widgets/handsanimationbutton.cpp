#include "handsanimationbutton.h"

#include "session/ktvocore.h"

#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

CHandsAnimationButton::CHandsAnimationButton(QWidget* parent) : QPushButton(parent) {
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    updateThemeImage();
}

CHandsAnimationButton::~CHandsAnimationButton() = default;

void CHandsAnimationButton::startAnimation(QRect from, QRect to) {
    if (!m_group) {
        m_group = new QSequentialAnimationGroup(this);
        connect(m_group, &QAbstractAnimation::finished, this,
                &CHandsAnimationButton::onAnimationGroupFinished);
        const QRect bounces[][2] = {{from, to}, {to, from}, {from, to}, {to, from}};
        for (const auto& bounce : bounces) {
            auto* step = new QPropertyAnimation(this, "geometry", m_group);
            step->setDuration(150);
            step->setStartValue(bounce[0]);
            step->setEndValue(bounce[1]);
            m_group->addAnimation(step);
        }
        m_group->addPause(500);
    }
    m_stopped = false;
    m_group->start();
}

void CHandsAnimationButton::stopAnimation() {
    if (!m_group) return;
    m_group->stop();
    m_stopped = true;
}

void CHandsAnimationButton::updateThemeImage() {
    const QString icon = CKtVoCore::instance()->m_appConfig.appTheme.raiseHandUpIcon;
    setStyleSheet(QStringLiteral("QPushButton{border-image:url(%1);}").arg(icon));
}

void CHandsAnimationButton::onAnimationGroupFinished() {
    if (!m_group) return;
    m_stopped = false;
    m_group->start();
}
