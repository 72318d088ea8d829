#pragma once

#include "arrowwidget.h"

class QPushButton;

// The bubble under a student tile for the teacher or tutor: praise, step
// down and (teacher only) red packet. It only reports the clicks.
class CCameraHoverToolArrowWidget : public CArrowWidget {
    Q_OBJECT

public:
    explicit CCameraHoverToolArrowWidget(QWidget* parent = nullptr);

    QPushButton* stepDownButton() const { return m_btStepDown; }
    QPushButton* praiseButton() const { return m_btPraise; }
    QPushButton* redPacketButton() const { return m_btRedPacket; }  // null unless teacher

signals:
    void sigStepDown();
    void sigPraise();
    void sigRedPacket();

private:
    QPushButton* m_btStepDown = nullptr;
    QPushButton* m_btPraise = nullptr;
    QPushButton* m_btRedPacket = nullptr;
};
