#pragma once

#include "pkshowinfo.h"

#include <QWidget>

// One side of the PK's opening page: the group's picture, or for 1 vs 1 the
// contestant's head and name in the side's frame. Built once.
class CTransitionPageItem : public QWidget {
    Q_OBJECT

public:
    CTransitionPageItem(int width, int height, bool isLeft, const PkShowInfo& info,
                        QWidget* parent = nullptr);
};
