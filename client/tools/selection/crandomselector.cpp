/*
 * Turns a drum of names until the target stands in the middle, driven by two clocks. The animation
 * glides m_deviation to 0, and its finished signal calls nextStep, which moves on and makes the
 * glide 20 ms longer. The check timer fires after 3 seconds, then every 200 ms, and is what stops
 * the wheel. Both work on m_currentIndex and m_deviation, which painting also writes: setDeviation
 * repaints at once, and that paint may turn a full row of deviation into an index step. setNames
 * comes before start, so that the drum holds the target.
 */
#include "crandomselector.h"

#include "session/ktvocore.h"
#include "toastmessage.h"

#include <QDebug>
#include <QEasingCurve>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QTimer>

#include <cmath>

namespace RandomWheel {

QStringList fillDrum(const QStringList& names, const QString& target) {
    QStringList drum;
    if (names.isEmpty()) return drum;
    if (names.size() >= kPlaces) {
        drum = names.mid(0, kPlaces);
    } else {
        // Integer division counts the whole copies: 7 names go in twice and make a drum of 14, 11
        // names go in once.
        for (int times = kPlaces / names.size(); times > 0; --times) drum += names;
    }
    if (!target.isEmpty() && !drum.contains(target)) {
        drum.removeLast();
        drum.append(target);
    }
    return drum;
}

// At height 80 the threshold t is 8 and a is 9. From -15 the index moves on by one and the glide
// starts at -9 + 15 = 6, so the next name comes in from just below the middle. From 5 the index
// stays and the glide starts at 5.
Roll roll(qreal deviation, int h) {
    const int t = h / 10;
    const int a = (h - 1) / 8;
    Roll r;
    if (deviation > t) {
        r.start = a - deviation;
        r.indexStep = -1;
    } else if (deviation > -t) {
        r.start = deviation;
    } else if (deviation < -t) {
        r.start = -a - deviation;
        r.indexStep = 1;
    } else {
        r.changes = false;
    }
    return r;
}

// Goes to the opposite end whatever the overshoot: in 0 to 19 both 20 and 21 give 0.
int wrapped(int index, int minimum, int maximum) {
    if (index > maximum) return minimum;
    if (index < minimum) return maximum;
    return index;
}

int previousIndex(int index, int minimum, int maximum, int step) {
    if (index == minimum) return maximum;
    const int previous = index - step;
    return previous < minimum ? maximum : previous;
}

int nextIndex(int index, int minimum, int maximum, int step) {
    if (index == maximum) return minimum;
    const int next = index + step;
    return next > maximum ? minimum : next;
}

// With height 80 and 3 rows a row is 26 px: deviation -30 at index 4 becomes -4 at index 5. One
// call moves one row at most. At the end of the range the deviation is kept, which leaves the wrap
// to rollStep.
Settled settle(qreal deviation, int index, int minimum, int maximum, int step, int h, int rows) {
    const int row = (h - 1) / rows;
    if (deviation >= row && index > minimum) {
        deviation -= row;
        index -= step;
    }
    if (deviation <= -row && index < maximum) {
        deviation += row;
        index += step;
    }
    return {deviation, wrapped(index, minimum, maximum)};
}

// At height 80 with 3 rows a resting name is 23 px high, opaque, with its top at 26. One row
// lower, at offset 26, it is 17 px with alpha 129 and its top at 52.
NameLook nameLook(qreal offset, int h, int rows) {
    const int H = h - 1;
    const int row = H / rows;
    // Near rest the name keeps the middle size instead of swelling.
    const qreal sizeOffset = (offset >= 0 && offset < 5) ? 9 : offset;
    NameLook look;
    look.pixelSize = int((H - std::fabs(sizeOffset)) / 3);
    look.alpha = int(255 - std::fabs(offset) * 255 * 1.5 / H);
    look.top = int(H / 2 + offset - row / 2);
    return look;
}

}  // namespace RandomWheel

CRandomSelector::CRandomSelector(QWidget* parent) : QWidget(parent) {
    resize(179, 80);
    m_animation = new QPropertyAnimation(this, "deviation", this);
    m_animation->setDuration(10);
    m_animation->setEasingCurve(QEasingCurve::OutQuad);
    connect(m_animation, &QPropertyAnimation::finished, this, &CRandomSelector::nextStep);
}

CRandomSelector::~CRandomSelector() {
    if (m_checkTimer) m_checkTimer->stop();
    delete m_checkTimer;
    // No last finished signal may roll a dying wheel.
    m_animation->blockSignals(true);
    m_animation->stop();
}

// An empty list leaves the old drum, target and range in place.
void CRandomSelector::setNames(const QStringList& names, const QString& target) {
    if (names.isEmpty()) {
        qWarning().noquote() << QStringLiteral("random selector: the name list is empty");
        QWidget* window = qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow());
        if (!window) window = this->window();
        CToastMessage::showToast(tr("user list is empty"), CToastMessage::WARNING, window, 3000);
        return;
    }
    m_names = RandomWheel::fillDrum(names, target);
    m_target = target;
    setRange(0, m_names.size() - 1);
}

void CRandomSelector::setTarget(const QString& target) {
    if (target != m_target) m_target = target;
}

void CRandomSelector::setRange(int minimum, int maximum) {
    m_minimum = minimum;
    m_maximum = maximum;
    m_currentIndex = qBound(minimum, m_currentIndex, maximum);
    repaint();
}

void CRandomSelector::setDeviation(qreal deviation) {
    m_deviation = deviation;
    repaint();
}

QString CRandomSelector::currentName() const {
    return m_currentIndex >= 0 && m_currentIndex < m_names.size() ? m_names.at(m_currentIndex)
                                                                  : QString();
}

int CRandomSelector::previousIndex() const {
    return RandomWheel::previousIndex(m_currentIndex, m_minimum, m_maximum, m_step);
}

int CRandomSelector::nextIndex() const {
    return RandomWheel::nextIndex(m_currentIndex, m_minimum, m_maximum, m_step);
}

QStringList CRandomSelector::rowNames() const {
    QStringList rows;
    for (int index : {previousIndex(), m_currentIndex, nextIndex()})
        rows << (index >= 0 && index < m_names.size() ? m_names.at(index) : QString());
    return rows;
}

bool CRandomSelector::isSpinning() const {
    return m_checkTimer && m_checkTimer->isActive();
}

void CRandomSelector::start() {
    if (!m_checkTimer) {
        m_checkTimer = new QTimer(this);
        connect(m_checkTimer, &QTimer::timeout, this, &CRandomSelector::onCheckTimeout);
    }
    m_checkTimer->stop();
    m_checkTimer->start(3000);
    m_animation->setDuration(50);
    // One row of deviation. A visible wheel paints here and turns it into an index step, so
    // rollStep finds 0; a hidden wheel, or one at the last index, keeps it and rollStep takes the
    // step.
    setDeviation(-(height() / m_rows));
    rollStep();
}

void CRandomSelector::rollStep() {
    const RandomWheel::Roll r = RandomWheel::roll(m_deviation, height());
    if (r.changes) m_animation->setStartValue(r.start);
    // Wrapped here too: a wheel that is not painted (hidden with its window)
    // must still come round to the target.
    m_currentIndex = RandomWheel::wrapped(m_currentIndex + r.indexStep * m_step, m_minimum, m_maximum);
    m_animation->setEndValue(qreal(0));
    emit sigDeviationChanged(m_currentIndex);
    // The finished signal arrives with the animation already stopped, so the next glide starts. A
    // call from the check timer in mid-glide gives the running one its new values instead.
    if (m_animation->state() != QAbstractAnimation::Running) m_animation->start();
}

void CRandomSelector::nextStep() {
    setDeviation(-15);
    emit sigDeviationChanged(qreal(-15) / rowHeight());
    rollStep();
    m_animation->setDuration(m_animation->duration() + 20);
}

void CRandomSelector::onCheckTimeout() {
    // Painted first, as the paint may still move the index compared below. The comparison is by
    // name, so any copy of the target on a repeated drum ends the spin, but a target that passes
    // between two checks does not.
    repaint();
    if (m_currentIndex < m_names.size() && m_names.at(m_currentIndex) == m_target) {
        finishSelection();
        return;
    }
    if (m_checkTimer) m_checkTimer->start(200);
    nextStep();
}

void CRandomSelector::finishSelection() {
    if (m_checkTimer) m_checkTimer->stop();
    // Stopped before its end, the animation emits no finished signal, so no further step follows.
    m_animation->stop();
    qInfo().noquote() << QStringLiteral("random selector stopped on %1").arg(m_target);
    emit sigFinishedSelection();
}

void CRandomSelector::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(width(), 0, width(), height());
    shade.setColorAt(0, QColor(0, 0, 0, 255));
    shade.setColorAt(0.33, QColor(0, 0, 0, 69));
    shade.setColorAt(0.666, QColor(0, 0, 0, 115));
    shade.setColorAt(1, QColor(0, 0, 0, 255));
    QPainterPath background;
    background.addRoundedRect(rect(), 8, 8);
    painter.fillPath(background, shade);

    const RandomWheel::Settled s = RandomWheel::settle(m_deviation, m_currentIndex, m_minimum,
                                                       m_maximum, m_step, height(), m_rows);
    // Written back to the members: painting is part of the wheel's motion, so a repaint can change
    // the index.
    m_deviation = s.deviation;
    m_currentIndex = s.index;
    const int row = rowHeight();
    drawName(painter, m_currentIndex, m_deviation);
    drawName(painter, previousIndex(), m_deviation - row);
    drawName(painter, nextIndex(), m_deviation + row);
}

void CRandomSelector::drawName(QPainter& painter, int index, qreal offset) {
    const int H = height() - 1;
    const int row = rowHeight();
    const RandomWheel::NameLook look = RandomWheel::nameLook(offset, height(), m_rows);
    // A name that rises above the top edge is dropped whole; one at the bottom may overhang by up
    // to 20 px.
    if (look.top < 0 || look.top + row > H + 20 || m_names.isEmpty() || index < 0 ||
        index >= m_names.size())
        return;
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(qMax(1, look.pixelSize));
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255, qBound(0, look.alpha, 255)));
    const int w = width() - 1;
    const QString shown = QFontMetrics(font).elidedText(m_names.at(index), Qt::ElideRight, w);
    painter.drawText(QRect(0, look.top, w, row), Qt::AlignCenter, shown);
}
