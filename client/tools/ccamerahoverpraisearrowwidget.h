#pragma once

#include "arrowwidget.h"

#include <QList>

class CPraiseItem;
class QPushButton;

// The praise menu under a student tile's praise button: a dark 202 x 63
// arrow bubble, its arrow up towards the button, with the four gifts
// (thumb, flower, crown, candy) as pictures with their names. A click on a
// gift reports its key ("THUMB_UP", "FLOWER", "CROWN", "CANDY"); the tile
// keeps the menu and shows it again.
class CCameraHoverPraiseArrowWidget : public CArrowWidget {
    Q_OBJECT

public:
    explicit CCameraHoverPraiseArrowWidget(QWidget* parent = nullptr);

    QList<CPraiseItem*> items() const { return m_items; }
    // The gifts' picture buttons, left to right.
    QList<QPushButton*> giftButtons() const;

signals:
    void sigPraise(QString giftType);

private:
    QList<CPraiseItem*> m_items;
};
