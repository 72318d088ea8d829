/*
 * Draws the floating goods button, animates its pulse and ties it to the goods box. A looping
 * animation group drives the animationScale property, whose setter requests the repaint. A left
 * press travels through sigSpuToolClicked to onSpuToolClicked, which toggles the box through
 * CSpuManager, and each move of the button has the manager place the box again.
 */
#include "csputoolwidget.h"

#include "cspumanager.h"
#include "session/ktvocore.h"
#include "trackreporter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

#include <cmath>

namespace {
constexpr int kSpuPulseStepMs = 400;
constexpr int kSpuPulsePauseMs = 1400;
}  // namespace

CSpuToolWidget::CSpuToolWidget(QWidget* parent)
    : QWidget(parent), m_picture(QStringLiteral(":res/images/spu/recommend.png")) {
    setFixedSize(kWidth, kHeight);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    connect(this, &CSpuToolWidget::sigSpuToolClicked, this, &CSpuToolWidget::onSpuToolClicked);
    startScalePulse();
}

CSpuToolWidget::~CSpuToolWidget() = default;

void CSpuToolWidget::setAnimationScale(qreal scale) {
    // The animation writes the property repeatedly while a step holds its value; skipping equal
    // values limits repaints to the actual changes.
    if (qFuzzyCompare(scale, m_animationScale)) return;
    m_animationScale = scale;
    update();
}

QPropertyAnimation* CSpuToolWidget::createScaleAnimation(qreal start, qreal end) {
    // The property is found by name, so the string must match the Q_PROPERTY. m_pulse is the
    // parent and must exist before this is called.
    auto* animation = new QPropertyAnimation(this, "animationScale", m_pulse);
    animation->setDuration(kSpuPulseStepMs);
    animation->setStartValue(start);
    animation->setEndValue(end);
    return animation;
}

void CSpuToolWidget::startScalePulse() {
    // Built once; the group runs forever, so it is one cycle restarted.
    const qreal normal = 1.0;
    const qreal large = 1.2;
    m_pulse = new QSequentialAnimationGroup(this);
    // Start and end are equal, so each step holds its scale for 400 ms and the picture jumps
    // between sizes. One cycle is 5 x 400 + 1400 = 3400 ms, enlarged from 400 to 800 and from 1200
    // to 1600.
    for (qreal value : {normal, large, normal, large, normal})
        m_pulse->addAnimation(createScaleAnimation(value, value));
    m_pulse->addPause(kSpuPulsePauseMs);
    m_pulse->setLoopCount(-1);
    m_pulse->start();
}

void CSpuToolWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // At scale 1.2 the picture is 75 by 67 and its corner lies at (-6, -5), which keeps it centred
    // on the 63 by 56 widget.
    const int w = int(std::trunc(kWidth * m_animationScale));
    const int h = int(std::trunc(kHeight * m_animationScale));
    painter.drawPixmap(QRect((kWidth - w) / 2, (kHeight - h) / 2, w, h), m_picture);
}

void CSpuToolWidget::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    // Every left press counts, also the one that starts a drag.
    if (event && event->button() == Qt::LeftButton) emit sigSpuToolClicked();
}

void CSpuToolWidget::mouseReleaseEvent(QMouseEvent* event) {
    QWidget::mouseReleaseEvent(event);
}

void CSpuToolWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    CSpuManager::instance()->placeGoodsBox();
}

void CSpuToolWidget::onSpuToolClicked() {
    CSpuManager* manager = CSpuManager::instance();
    if (manager->isGoodsBoxVisible()) {
        manager->hideGoodsBox();
        return;
    }
    manager->showGoodsBox();
    // Reached only when the press opened the box; hiding it returns earlier, so a student's
    // closing press is not tracked.
    if (CKtVoCore::instance()->isSelfStudent())
        CTrackReporter::instance()->track(QStringLiteral("shop_window_suspen"),
                                          QStringLiteral("0090"));
}
