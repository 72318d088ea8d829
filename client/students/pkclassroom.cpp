#include "pkclassroom.h"

#include "aulinbasewindow.h"
#include "classroomcalls.h"
#include "session/ktvocore.h"

#include <QMetaObject>
#include <QWidget>

namespace PkClassroom {

QWidget* window() {
    return qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow());
}

CAulinBaseWindow* baseWindow() {
    return qobject_cast<CAulinBaseWindow*>(CKtVoCore::instance()->mainWindow());
}

QWidget* coursewareArea() {
    QObject* main = CKtVoCore::instance()->mainWindow();
    QWidget* area = nullptr;
    if (ClassroomCalls::offers(main, "coursewareArea()"))
        QMetaObject::invokeMethod(main, "coursewareArea", Qt::DirectConnection,
                                  Q_RETURN_ARG(QWidget*, area));
    return area;
}

void setHelpButtonInactive(bool inactive) {
    QObject* main = CKtVoCore::instance()->mainWindow();
    if (ClassroomCalls::offers(main, "setHelpButtonInactive(bool)"))
        QMetaObject::invokeMethod(main, "setHelpButtonInactive", Qt::DirectConnection,
                                  Q_ARG(bool, inactive));
}

void closeRedPacketsDialog() {
    ClassroomCalls::call("closeRedPacketsDialog");
}

void closeBlackBoard() {
    ClassroomCalls::call("closeBlackBoard");
}

}  // namespace PkClassroom
