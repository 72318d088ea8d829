#pragma once

#include "pkshowinfo.h"

#include <QList>
#include <QString>
#include <QWidget>

// A group's result card: a coloured header with the crown, the group's name
// and its sums, then one row per member. Built once; never changes.
class C2V2WidgetGroup : public QWidget {
    Q_OBJECT

public:
    C2V2WidgetGroup(bool isLeft, const QString& crownPath, const QString& groupName,
                    const QList<PkShowUser>& users, QWidget* parent = nullptr);
};
