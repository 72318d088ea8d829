#pragma once

#include <QObject>
#include <QPixmap>
#include <QRect>

class QWidget;

// Grabs of the primary screen and of widgets; a null pixmap without a primary
// screen or a widget. Main thread.
class ScreenShot : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    static QPixmap grabAvailableScreen();
    static QPixmap grabScreenRect(const QRect& rect);
    static QPixmap grabWidget(QWidget* widget);
    static QPixmap grabWidgetRect(QWidget* widget, const QRect& rect);
};
