/*
 * Paints a sliding switch and animates its handle. m_checked holds the state and m_handleX the
 * handle's drawn position; after a flip the timer moves the position towards the state by one
 * pixel every 10 ms, and paintEvent draws whatever it finds. A resize skips the animation and puts
 * the handle straight at its end position.
 */
#include "switchbutton.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// Requests no repaint, so a new size or colour shows at the next paint.
template <typename T>
void store(T& member, const T& value) {
    if (member != value) member = value;
}

}  // namespace

CSwitchButton::CSwitchButton(QWidget* parent) : QWidget(parent) {
    setCursor(Qt::PointingHandCursor);
    connect(&m_timer, &QTimer::timeout, this, &CSwitchButton::onTimeout);
}

CSwitchButton::~CSwitchButton() = default;

void CSwitchButton::setTrackSize(double width, double height) {
    setTrackWidth(width);
    setTrackHeight(height);
}

void CSwitchButton::setTrackWidth(double width) { store(m_trackWidth, width); }
void CSwitchButton::setTrackHeight(double height) { store(m_trackHeight, height); }
void CSwitchButton::setSpace(double space) { store(m_space, space); }
void CSwitchButton::setBgColorOff(const QColor& color) { store(m_bgColorOff, color); }
void CSwitchButton::setBgColorOn(const QColor& color) { store(m_bgColorOn, color); }
void CSwitchButton::setBgColorDisabled(const QColor& color) { store(m_bgColorDisabled, color); }
void CSwitchButton::setHandleColorOff(const QColor& color) { store(m_handleColorOff, color); }
void CSwitchButton::setHandleColorOn(const QColor& color) { store(m_handleColorOn, color); }
void CSwitchButton::setHandleColorDisabled(const QColor& color) {
    store(m_handleColorDisabled, color);
}
void CSwitchButton::setChecked(bool checked) { store(m_checked, checked); }
void CSwitchButton::setAutoToggle(bool autoToggle) { store(m_autoToggle, autoToggle); }

// Only for switches with auto toggle off, where a click does not change the state and the owner
// flips it here. Emits no signal.
void CSwitchButton::toggle() {
    if (m_autoToggle) return;
    m_checked = !m_checked;
    m_timer.start(10);
}

// With a space of 2 and a track of 35 x 15 this gives 39 x 19: the track plus the rim by which the
// handle overhangs it.
QSize CSwitchButton::sizeHint() const {
    return QSize(int(2 * m_space + m_trackWidth), int(2 * m_space + m_trackHeight));
}

QSize CSwitchButton::minimumSizeHint() const { return sizeHint(); }

void CSwitchButton::mousePressEvent(QMouseEvent* event) {
    if (!isEnabled()) return;
    if (event->buttons() & Qt::LeftButton)
        event->accept();
    else
        event->ignore();
}

void CSwitchButton::mouseReleaseEvent(QMouseEvent* event) {
    if (!isEnabled()) return;
    // button() names the button that was released; buttons() would no longer contain it.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    event->accept();
    if (m_autoToggle) {
        m_checked = !m_checked;
        m_timer.start(10);
    }
    // Sent for a left release in both modes. Without auto toggle it carries the unchanged state
    // and serves as a request to the owner.
    emit toggled(m_checked);
}

void CSwitchButton::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.save();
    QColor track, handle;
    if (!isEnabled()) {
        track = m_bgColorDisabled;
        handle = m_handleColorDisabled;
    } else if (m_checked) {
        track = m_bgColorOn;
        handle = m_handleColorOn;
    } else {
        track = m_bgColorOff;
        handle = m_handleColorOff;
    }
    QPainterPath path;
    // A radius of half the height gives the track semicircular ends.
    path.addRoundedRect(QRectF(m_space, m_space, m_trackWidth, m_trackHeight), m_trackHeight / 2,
                        m_trackHeight / 2);
    painter.fillPath(path.simplified(), track);
    // The handle is wider than the track is high: a track height of 15 and a space of 2 make a
    // 19px circle. At the far end of a 35px track it starts at x = 20 and ends at 39, the full
    // hinted width.
    const int side = int(2 * m_space + m_trackHeight);
    painter.setBrush(handle);
    painter.drawEllipse(QRect(int(m_handleX), 0, side, side));
    painter.restore();
}

void CSwitchButton::resizeEvent(QResizeEvent* event) {
    m_handleX = m_checked ? m_trackWidth - m_trackHeight : 0;
    QWidget::resizeEvent(event);
}

// Reads the state on each tick, so a flip in mid-slide turns the handle round from where it is. A
// travel of 35 - 15 = 20px takes 20 ticks, about 200 ms.
void CSwitchButton::onTimeout() {
    if (m_checked) {
        m_handleX += 1;
        if (m_handleX >= m_trackWidth - m_trackHeight) m_timer.stop();
    } else {
        m_handleX -= 1;
        if (m_handleX <= 0) m_timer.stop();
    }
    // Also reached on the tick that stops the timer, so the end position gets painted.
    update();
}
