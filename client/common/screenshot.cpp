#include "screenshot.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

// The desktop's window: the root window of the display.
constexpr WId kDesktopWindow = 0;

}  // namespace

QPixmap ScreenShot::grabAvailableScreen() {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return QPixmap();
    const QRect area = screen->availableGeometry();
    return screen->grabWindow(kDesktopWindow, area.x(), area.y(), area.width(), area.height());
}

QPixmap ScreenShot::grabScreenRect(const QRect& rect) {
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return QPixmap();
    return screen->grabWindow(kDesktopWindow, rect.left(), rect.top(), rect.width(), rect.height());
}

QPixmap ScreenShot::grabWidget(QWidget* widget) {
    if (!widget || !QGuiApplication::primaryScreen()) return QPixmap();
    return widget->grab(QRect(QPoint(0, 0), QSize(-1, -1)));
}

QPixmap ScreenShot::grabWidgetRect(QWidget* widget, const QRect& rect) {
    if (!widget || !QGuiApplication::primaryScreen()) return QPixmap();
    return widget->grab(rect);
}
