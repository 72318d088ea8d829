#pragma once

#include "pkshowinfo.h"

#include <QList>
#include <QWidget>

// A contestant's result card for 1 vs 1: head in a golden (winner) or silver
// ring, name, coins and thumbs-up of the list's first user. Built once.
class C1V1WidgetGroup : public QWidget {
    Q_OBJECT

public:
    C1V1WidgetGroup(bool isLeft, bool isWinner, const QList<PkShowUser>& users,
                    QWidget* parent = nullptr);
};
