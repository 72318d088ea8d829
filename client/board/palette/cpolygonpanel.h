#pragma once

#include "cpaletteoptionpanel.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

class CPaletteChoiceRow;
class CPaletteColorRow;
class ColorButton;

// The option panel of the polygon tool: four stroke widths, the letter mark
// and the colour row.
class CPolygonPanel : public CPaletteOptionPanel {
    Q_OBJECT
    Q_PROPERTY(QString m_dwCurColor READ curColor WRITE setCurColor)
    Q_PROPERTY(int m_dwPenWidth READ penWidth WRITE setPenWidth)

public:
    explicit CPolygonPanel(QWidget* parent = nullptr);

    // The width dot's index, from the left (0 to 3).
    int penWidth() const { return m_dwPenWidth; }
    void setPenWidth(int index) { m_dwPenWidth = index; }

    void GenPaletteMessage(bool select);

    QCheckBox* markBox() const { return m_markBox; }
    CPaletteChoiceRow* dots() const { return m_dots; }

private:
    void onDotClicked(int index);
    void onColourPicked(ColorButton* b);

    int m_dwPenWidth = 2;
    QPointer<QLabel> m_title;
    QPointer<QPushButton> m_separator;
    QPointer<QPushButton> m_divider;
    QPointer<QCheckBox> m_markBox;
    CPaletteChoiceRow* m_dots = nullptr;
};
