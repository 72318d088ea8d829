/*
 * Provides shared GUI helpers for the icon font, screen size, clamping and opacity. The font calls
 * depend on each other: iconFont only resizes the shared object, which stays a default QFont until
 * loadIconFont has succeeded.
 */
#include "voclientglobal.h"

#include "clientresources.h"

#include <QFontDatabase>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace VoClientGlobal {

namespace {

QFont& sharedIconFont() {
    static QFont font;
    return font;
}

}  // namespace

void loadIconFont() {
    // Callers load before every use; one registration of the file is enough.
    static int loadedId = -1;
    // Only success is remembered; after a failed attempt the id is still -1 and the next call
    // tries again.
    if (loadedId != -1) return;
    KtVoClientResources::init();
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":res/font/iconfont.ttf"));
    if (id == -1) return;
    loadedId = id;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families.isEmpty()) return;
    // Replaces the whole font, so a pixel size set earlier through iconFont is lost.
    sharedIconFont() = QFont(families.first());
}

QFont& iconFont(int pixelSize) {
    QFont& font = sharedIconFont();
    font.setPixelSize(pixelSize);
    return font;
}

void getScreenSize(int& width, int& availableHeight, int& fullHeight) {
    // Set first so that all three outputs hold usable values when there is no screen.
    width = 1366;
    availableHeight = 768;
    fullHeight = 768;
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty()) return;
    const QScreen* first = screens.first();
    width = first->availableGeometry().width();
    availableHeight = first->availableGeometry().height();
    fullHeight = first->geometry().height();
}

QPoint clampPosToRect(const QRect& rect, const QRect& bounds) {
    // The limit is built from left() + width() because QRect::right() is one less. With bounds
    // from 0 and 1366 wide, a 300 wide rect at 1200 moves to 1366 - 300 = 1066.
    int x = rect.left();
    if (x < bounds.left())
        x = bounds.left();
    else if (x > bounds.left() + bounds.width() - rect.width())
        x = bounds.left() + bounds.width() - rect.width();
    int y = rect.top();
    if (y < bounds.top())
        y = bounds.top();
    else if (y > bounds.top() + bounds.height() - rect.height())
        y = bounds.top() + bounds.height() - rect.height();
    return QPoint(x, y);
}

void setWidgetOpacity(QWidget* widget, float opacity) {
    if (!widget) return;
    auto* effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(opacity);
    // The widget takes ownership of the effect and deletes the one it had before.
    widget->setGraphicsEffect(effect);
}

}  // namespace VoClientGlobal
