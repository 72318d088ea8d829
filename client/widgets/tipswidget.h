#pragma once

#include "arrowwidget.h"

class QLabel;
class QTimer;

// An arrow bubble (arrow at the bottom centre) with one text label in the
// given colours and corner radius, and a timer that can close it.
class CTipsWidget : public CArrowWidget {
    Q_OBJECT

public:
    // Colours are style-sheet colour texts, e.g. "#000000" and "#FFFFFF".
    CTipsWidget(QWidget* parent, bool transparentForMouse, const QString& backgroundColor,
                const QString& textColor, int cornerRadius, bool closeOnDeactivate);
    ~CTipsWidget() override;

    void setText(const QString& text);
    void setTextAlignment(Qt::Alignment alignment);
    // Closes the bubble `msec` from now; a later call restarts the count.
    void closeLater(int msec);

    QLabel* textLabel() const { return m_textLabel; }
    QTimer* closeTimer() const { return m_closeTimer; }

private:
    QLabel* m_textLabel = nullptr;
    QTimer* m_closeTimer = nullptr;  // made on first use
};
