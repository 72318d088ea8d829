#pragma once

#include "arrowwidget.h"

class QLabel;

// The red packets menu's white bubble for a lesson without packets: "本堂课
// 你还未发红包", its arrow on the right towards the history entry. Reused:
// closing only hides it.
class CNoDataArrowWidget : public CArrowWidget {
    Q_OBJECT

public:
    explicit CNoDataArrowWidget(QWidget* parent = nullptr);

    QLabel* textLabel() const { return m_text; }

private:
    QLabel* m_text = nullptr;
};
