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

// The option panel of the free-hand pen: five stroke widths and the colour
// row. Width choices are reported to event tracking.
class CPenPanel : public CPaletteOptionPanel {
    Q_OBJECT
    Q_PROPERTY(int m_dwPenWidth READ penWidth WRITE setPenWidth)
    Q_PROPERTY(QString m_strCurColor READ curColor WRITE setCurColor)

public:
    explicit CPenPanel(QWidget* parent = nullptr);

    // The width dot's index, from the left (0 to 4).
    int penWidth() const { return m_dwPenWidth; }
    void setPenWidth(int index) { m_dwPenWidth = index; }

    void GenPaletteMessage(bool select);

    CPaletteChoiceRow* dots() const { return m_dots; }

private:
    void onDotClicked(int index);
    void onColourPicked(ColorButton* b);

    int m_dwPenWidth = 3;
    QPointer<QLabel> m_title;
    QPointer<QLabel> m_hint;
    QPointer<QPushButton> m_separator;
    CPaletteChoiceRow* m_dots = nullptr;
};
