#pragma once

#include "pkshowinfo.h"

#include <QWidget>

// One member row of a group's result card: round head, name, coins and
// thumbs-up. Built once; never changes.
class C2V2WidgetItem : public QWidget {
    Q_OBJECT

public:
    explicit C2V2WidgetItem(const PkShowUser& user, QWidget* parent = nullptr);
};
