#include "credpacketsdialog.h"

#include "standincalls.h"

CRedPacketsDialog::CRedPacketsDialog(QWidget* parent) : KtBaseMsgBox(420, 300, parent) {
    StandinCalls::stub("CRedPacketsDialog", "CRedPacketsDialog", parent);
}

void CRedPacketsDialog::closeWindow() {
    StandinCalls::stub("CRedPacketsDialog", "closeWindow");
    close();
    deleteLater();
}
