#pragma once

#include "ktbasemsgbox.h"

// Stand-in of the teacher's red-packets dialog until the teacher tools area
// replaces it: an empty message box; closeWindow closes and deletes it, so
// its owner hears destroyed().
class CRedPacketsDialog : public KtBaseMsgBox {
    Q_OBJECT

public:
    explicit CRedPacketsDialog(QWidget* parent = nullptr);

    void closeWindow();
};
