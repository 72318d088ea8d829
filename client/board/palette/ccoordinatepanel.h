/*
 * Declares a panel that keeps a pen-width index and its controls; clicks reach it through two
 * private handlers, which store, repaint and send.
 */
#pragma once

#include "cpaletteoptionpanel.h"

#include <QString>
#include <QWidget>

class CPaletteChoiceRow;
class CPaletteColorRow;
class ColorButton;
class QLabel;
class QPushButton;

// The option panel of the coordinate-system tool: three pen widths and the
// colour row.
class CCoordinatePanel : public CPaletteOptionPanel {
    Q_OBJECT
    Q_PROPERTY(int m_dwPenWidth READ penWidth WRITE setPenWidth)
    Q_PROPERTY(QString m_dwCurColor READ curColor WRITE setCurColor)

public:
    explicit CCoordinatePanel(QWidget* parent = nullptr);

    int penWidth() const { return m_dwPenWidth; }
    // Only stores the index: no dot is repainted and no message sent until the caller does so.
    void setPenWidth(int index) { m_dwPenWidth = index; }

    void GenPaletteMessage(bool byUser);

    CPaletteChoiceRow* dots() const { return m_dots; }

private:
    void onDotClicked(int index);
    void onColourPicked(ColorButton* b);

    // The index of the chosen dot, not a width in pixels.
    int m_dwPenWidth = 1;

    QLabel* m_title = nullptr;
    QLabel* m_tip = nullptr;
    QPushButton* m_hSeparator = nullptr;
    CPaletteChoiceRow* m_dots = nullptr;
};
