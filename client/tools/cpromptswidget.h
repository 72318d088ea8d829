#pragma once

#include "arrowwidget.h"

class QLabel;

// A plain white bubble with one grey line of text, its arrow at the bottom;
// of the red packets menu's family.
class CPromptsWidget : public CArrowWidget {
    Q_OBJECT

public:
    explicit CPromptsWidget(QWidget* parent = nullptr);

    void setText(const QString& text);
    QLabel* textLabel() const { return m_text; }

private:
    QLabel* m_text = nullptr;
};
