#pragma once

// Input and pictures of the screenshot suites: mouse and key events sent
// straight to a widget, and pictures made at test time.
#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace ScreenshotTest {

inline void mouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton,
                  Qt::MouseButtons held = Qt::LeftButton) {
    QMouseEvent e(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Press, one move with the button held, release.
inline void drag(QWidget* w, QPoint from, QPoint to) {
    mouse(w, QEvent::MouseButtonPress, from);
    mouse(w, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    mouse(w, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
}

inline void rightClick(QWidget* w, QPoint at) {
    mouse(w, QEvent::MouseButtonRelease, at, Qt::RightButton, Qt::NoButton);
}

inline void key(QWidget* w, int k) {
    QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// A picture of four coloured quarters.
inline QPixmap quarters(int w, int h) {
    QPixmap p(w, h);
    QPainter painter(&p);
    painter.fillRect(0, 0, w / 2, h / 2, QColor(200, 100, 50));
    painter.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(20, 200, 90));
    painter.fillRect(0, h / 2, w / 2, h - h / 2, QColor(90, 40, 250));
    painter.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(255, 255, 255));
    return p;
}

inline QByteArray png(const QPixmap& p) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    p.save(&buffer, "PNG");
    return bytes;
}

}  // namespace ScreenshotTest
