#pragma once

#include "cpaletteoptionpanel.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

class CPaletteChoiceRow;
class CPaletteColorRow;
class ColorButton;

// The option panel of the text tool: four text sizes (as glyphs of their
// size) and the colour row. Size choices are reported to event tracking.
// Its colour reaches the tool bar through curColor, not ColorChanged.
class CTextPanel : public CPaletteOptionPanel {
    Q_OBJECT
    Q_PROPERTY(int m_dwTextSize READ textSize WRITE setTextSize)
    Q_PROPERTY(QString m_dwCurColor READ curColor WRITE setCurColor)

public:
    explicit CTextPanel(QWidget* parent = nullptr);

    // The size glyph's index, from the left (0 to 3).
    int textSize() const { return m_dwTextSize; }
    void setTextSize(int index) { m_dwTextSize = index; }

    void GenPaletteMessage(bool select);

    CPaletteChoiceRow* sizes() const { return m_sizes; }

private:
    QPushButton* createSizeButton(int index);
    void onSizeClicked(int index);
    void onColourPicked(ColorButton* b);

    int m_dwTextSize = 2;
    QPointer<QLabel> m_title;
    QPointer<QLabel> m_hint;
    QPointer<QPushButton> m_separator;
    CPaletteChoiceRow* m_sizes = nullptr;
};
