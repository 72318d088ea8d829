#include "pkclassroom.h"

#include "aulinbasewindow.h"
#include "session/ktvocore.h"

#include <QMetaObject>
#include <QWidget>

namespace PkClassroom {

namespace {

// Whether the object offers the invokable of that signature.
bool offers(const QObject* object, const char* signature) {
    return object && object->metaObject()->indexOfMethod(signature) >= 0;
}

}  // namespace

QWidget* window() {
    return qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow());
}

CAulinBaseWindow* baseWindow() {
    return qobject_cast<CAulinBaseWindow*>(CKtVoCore::instance()->mainWindow());
}

QWidget* coursewareArea() {
    QObject* main = CKtVoCore::instance()->mainWindow();
    QWidget* area = nullptr;
    if (offers(main, "coursewareArea()"))
        QMetaObject::invokeMethod(main, "coursewareArea", Qt::DirectConnection,
                                  Q_RETURN_ARG(QWidget*, area));
    return area;
}

void setHelpButtonInactive(bool inactive) {
    QObject* main = CKtVoCore::instance()->mainWindow();
    if (offers(main, "setHelpButtonInactive(bool)"))
        QMetaObject::invokeMethod(main, "setHelpButtonInactive", Qt::DirectConnection,
                                  Q_ARG(bool, inactive));
}

}  // namespace PkClassroom
