#include "cktvoobscontrol.h"

#include "processfunctions.h"

CKtVoOBSControl::CKtVoOBSControl() {
    qRegisterMetaType<KtVoOBSMessage>("KtVoOBSMessage");
}

CKtVoOBSControl* CKtVoOBSControl::instance() {
    static CKtVoOBSControl control;
    return &control;
}

bool CKtVoOBSControl::isProcessRunning(const QString& executable) const {
    QString name = executable.trimmed();
    if (name.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) name.chop(4);
    if (name.isEmpty()) return false;
    return ::isProcessRunning(name);
}
