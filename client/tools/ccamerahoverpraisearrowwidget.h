#pragma once

#include "arrowwidget.h"

#include <QList>

class QPushButton;

// Stand-in of the praise popup over a camera tile until the teacher tools
// area replaces it: a 202 x 63 arrow bubble with one button per gift, each
// reporting its gift type ("FLOWER", "CANDY", "CROWN", "THUMB_UP").
class CCameraHoverPraiseArrowWidget : public CArrowWidget {
    Q_OBJECT

public:
    explicit CCameraHoverPraiseArrowWidget(QWidget* parent = nullptr);

    QList<QPushButton*> giftButtons() const { return m_buttons; }

signals:
    void sigPraise(QString giftType);

private:
    QList<QPushButton*> m_buttons;
};
