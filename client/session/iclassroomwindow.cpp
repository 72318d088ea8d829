#include "iclassroomwindow.h"

#include "session/ktvocore.h"

#include <QObject>
#include <QPointer>

namespace {

struct Registered {
    IClassroomWindow* window = nullptr;
    // Guards the raw pointer: a window deleted without leaving is no window.
    QPointer<QObject> object;
};

Registered& registered() {
    static Registered current;
    return current;
}

}  // namespace

// Only while it is the session's main window: another one set there (a
// home window, a test's) holds no classroom.
IClassroomWindow* IClassroomWindow::current() {
    Registered& r = registered();
    return r.object && r.object == CKtVoCore::instance()->mainWindow() ? r.window : nullptr;
}

QObject* IClassroomWindow::currentObject() {
    return current() ? registered().object.data() : nullptr;
}

void IClassroomWindow::setCurrent(IClassroomWindow* window, QObject* object) {
    Registered& r = registered();
    r.window = object ? window : nullptr;
    r.object = window ? object : nullptr;
}

void IClassroomWindow::clearCurrent(const IClassroomWindow* window) {
    Registered& r = registered();
    if (window && r.window == window) {
        r.window = nullptr;
        r.object = nullptr;
    }
}

IClassroomWindow* IClassroomWindow::live() {
    IClassroomWindow* window = current();
    return window && window->isLiveClassroom() ? window : nullptr;
}

IClassroomWindow::~IClassroomWindow() {
    clearCurrent(this);
}
