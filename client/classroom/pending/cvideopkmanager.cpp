/*
 * A single shared object whose resetPK only writes a log line.
 */
#include "cvideopkmanager.h"

#include <QDebug>

CVideoPKManager* CVideoPKManager::instance() {
    static CVideoPKManager object;
    return &object;
}

void CVideoPKManager::resetPK() {
    qInfo().noquote() << "stand-in: CVideoPKManager::resetPK";
}
