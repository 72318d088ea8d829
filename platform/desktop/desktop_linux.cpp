/*
 * Answers the compositing and text scale questions over a short-lived X connection of its own, and
 * starts window moves through Qt. Both questions look first at an atomic override, so a set value
 * decides without a display. A drag is offered to the window manager first; when that declines, an
 * event filter on the application moves the window until the left button goes up.
 */
#include "desktop.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QObject>
#include <QPointer>
#include <QWindow>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>

namespace KtVoPlatform {
namespace Desktop {

namespace {

std::atomic<int> g_compositionOverride{-1};
std::atomic<double> g_dpiOverride{0.0};
std::atomic<int> g_dragsStarted{0};
std::atomic<int> g_manualDrags{0};

// A compositing manager owns the selection "_NET_WM_CM_S<screen>".
bool x11Compositing() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(display));
    const Atom atom = XInternAtom(display, name.constData(), False);
    const bool owned = atom != None && XGetSelectionOwner(display, atom) != None;
    XCloseDisplay(display);
    return owned;
}

// Follows the cursor until the left button is released, then removes itself.
class ManualMove : public QObject {
public:
    // The grip offset is taken once: cursor 500,300 and window 450,280 give 50,20, so a cursor at
    // 520,310 puts the window at 470,290. As a child of the window, the filter dies with it if the
    // window goes first.
    explicit ManualMove(QWindow* window)
        : QObject(window), m_window(window), m_offset(QCursor::pos() - window->position()) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (!m_window) return false;
        if (event->type() == QEvent::MouseMove) {
            m_window->setPosition(QCursor::pos() - m_offset);
        } else if (event->type() == QEvent::MouseButtonRelease &&
                   static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            qApp->removeEventFilter(this);
            // Deletion waits for the event loop because this object is still running its own
            // eventFilter.
            deleteLater();
        }
        // The filter only watches; the events go on to their receivers.
        return false;
    }

private:
    QPointer<QWindow> m_window;
    QPoint m_offset;
};

}  // namespace

bool isCompositionEnabled() {
    const int forced = g_compositionOverride.load();
    if (forced >= 0) return forced != 0;
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return false;
    return x11Compositing();
}

void startWindowDrag(QWindow* window) {
    if (!window) return;
    ++g_dragsStarted;
    if (window->startSystemMove()) return;
    ++g_manualDrags;
    new ManualMove(window);
}

void setCompositionForTests(int enabled) {
    g_compositionOverride = enabled;
}
int windowDragsStarted() {
    return g_dragsStarted.load();
}
int manualWindowDrags() {
    return g_manualDrags.load();
}

double xftDpiFromResources(const QByteArray& resources) {
    for (const QByteArray& line : resources.split('\n')) {
        const int colon = line.indexOf(':');
        // Only the first line named exactly "Xft.dpi" counts: "Xft.dpi:\t120" gives 120, while an
        // unreadable value there gives 0 without looking further.
        if (colon < 0 || line.left(colon).trimmed() != "Xft.dpi") continue;
        bool ok = false;
        const double dpi = line.mid(colon + 1).trimmed().toDouble(&ok);
        return ok && dpi > 0 ? dpi : 0.0;
    }
    return 0.0;
}

double systemDpiScale() {
    const double forced = g_dpiOverride.load();
    if (forced > 0) return forced / 96.0;
    double dpi = 0.0;
    if (Display* display = XOpenDisplay(nullptr)) {
        // The string belongs to the display, so it is parsed before the connection closes.
        if (const char* resources = XResourceManagerString(display))
            dpi = xftDpiFromResources(QByteArray(resources));
        XCloseDisplay(display);
    }
    // 144 gives 1.5; a missing value falls back to 96 and gives 1.0.
    return (dpi > 0 ? dpi : 96.0) / 96.0;
}

void setSystemDpiForTests(double dpi) {
    g_dpiOverride.store(dpi);
}

}  // namespace Desktop
}  // namespace KtVoPlatform
