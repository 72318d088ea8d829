#pragma once

#include "kitgeometry.h"
#include "voclientglobal.h"

#include <QCursor>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPoint>
#include <QRect>
#include <QWidget>

// Makes any widget class T draggable by a strip along its top edge and keeps
// it inside a limit rectangle (global coordinates; null: no limit). No
// meta-object of its own, so T's stays in force; every handler it overrides
// passes the event on to T. Main thread only.
template <typename T>
class CLimitMovePosWidget : public T {
public:
    explicit CLimitMovePosWidget(QWidget* parent = nullptr) : T(parent) {}
    ~CLimitMovePosWidget() override = default;

    // Height of the drag strip; 0 makes the window not draggable. Read at the
    // next press.
    void setMoveAreaHeight(int height) { m_moveAreaHeight = height; }
    int moveAreaHeight() const { return m_moveAreaHeight; }

    // Replaces the limit rectangle. With `adjust` the window follows the shift
    // of the rectangle's top-left corner and is clamped into it.
    void setLimitRect(const QRect& rect, bool adjust) {
        const QRect old = m_limitRect;
        m_limitRect = rect;
        if (adjust) moveToGlobal(globalTopLeft() + (rect.topLeft() - old.topLeft()));
    }
    const QRect& limitRect() const { return m_limitRect; }
    // Limits the window to the 16:9 rectangle centred on `area`, following its shift.
    void setVideoLimitRect(const QRect& area) {
        QRect limit = area;
        if (area.height() > 0 && double(area.width()) / area.height() > 1) {
            const int excess = int(area.width() - area.height() * 16.0 / 9.0);
            limit = QRect(area.left() + excess / 2, area.top(), area.width() - excess,
                          area.height());
        } else {
            const int excess = int(area.height() - area.width() * 9.0 / 16.0);
            limit = QRect(area.left(), area.top() + excess / 2, area.width(),
                          area.height() - excess);
        }
        setLimitRect(limit, true);
    }
    // Replaces the limit rectangle without moving the window.
    void storeLimitRect(const QRect& rect) { m_limitRect = rect; }

protected:
    bool isEmbedded() const {
        return KitGeometry::isEmbeddedWindow(this->windowFlags(), this->parentWidget() != nullptr);
    }

    // The window's top-left in global coordinates.
    QPoint globalTopLeft() const {
        return isEmbedded() ? this->parentWidget()->mapToGlobal(this->pos()) : this->pos();
    }

    // A global point in the coordinates the window is moved in.
    QPoint toMovePos(const QPoint& global) const {
        return isEmbedded() ? this->parentWidget()->mapFromGlobal(global) : global;
    }

    // Moves the window's top-left to a global point, clamped to the limit.
    void moveToGlobal(QPoint global) {
        if (!m_limitRect.isNull())
            global = VoClientGlobal::clampPosToRect(QRect(global, this->size()), m_limitRect);
        const QPoint target = toMovePos(global);
        m_lastPos = this->mapToParent(QPoint(0, 0));
        this->move(target);
    }

    void mousePressEvent(QMouseEvent* event) override {
        if (event && event->button() == Qt::LeftButton) {
            const QPoint at = this->mapFromGlobal(QCursor::pos());
            if (strip().contains(at)) {
                this->setCursor(Qt::OpenHandCursor);
                m_pressed = true;
                m_pressPos = this->mapFromGlobal(QCursor::pos());
            }
        }
        T::mousePressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override {
        // The strip is asked again: its height may have changed since the press.
        if (event && m_pressed && strip().contains(m_pressPos)) {
            this->setCursor(Qt::ClosedHandCursor);
            const QPoint step = this->mapFromGlobal(QCursor::pos()) - m_pressPos;
            moveToGlobal(globalTopLeft() + step);
        }
        T::mouseMoveEvent(event);
    }

    void mouseReleaseEvent(QMouseEvent* event) override {
        this->setCursor(Qt::ArrowCursor);
        m_pressed = false;
        m_pressPos = QPoint(0, 0);
        T::mouseReleaseEvent(event);
    }

    void moveEvent(QMoveEvent* event) override {
        T::moveEvent(event);
        // An embedded window leaves a trail on its parent's last painted row.
        if (isEmbedded())
            this->parentWidget()->update(KitGeometry::lastPlaceBand(m_lastPos, this->size()));
    }

    int m_moveAreaHeight = 30;
    bool m_pressed = false;
    QPoint m_pressPos{0, 0};
    QRect m_limitRect;
    QPoint m_lastPos{0, 0};

private:
    QRect strip() const { return KitGeometry::moveStrip(this->rect(), m_moveAreaHeight); }
};
