#pragma once

#include "arrowwidget.h"

class QLabel;

// The dark tip bubble an AI lesson shows in place of a tool it does not
// offer; closes and deletes itself when its window is deactivated.
class CAiTips : public CArrowWidget {
    Q_OBJECT

public:
    explicit CAiTips(QWidget* parent);
    ~CAiTips() override;

    void setText(const QString& text);
    QLabel* label() const { return m_label; }

private:
    QLabel* m_label = nullptr;
};
