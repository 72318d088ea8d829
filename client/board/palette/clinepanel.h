/*
 * Keeps the chosen line kind and pen width as small numbers beside the widgets that show them. The
 * private click handlers change these numbers, refresh the widgets and send the message; the
 * public setters do neither of the last two. Outside code that sets a value therefore has to call
 * GenPaletteMessage itself to send it.
 */
#pragma once

#include "cpaletteoptionpanel.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class CMultiSourceButton;
class CPaletteChoiceRow;
class CPaletteColorRow;
class ColorButton;
class QCheckBox;
class QLabel;
class QPushButton;

// The option panel of the line tool: three line kinds, three pen widths, the
// letter mark and the colour row.
class CLinePanel : public CPaletteOptionPanel {
    Q_OBJECT
    Q_PROPERTY(int m_dwLineType READ lineType WRITE setLineType NOTIFY LineTypeChanged)
    Q_PROPERTY(int m_dwPenWidth READ penWidth WRITE setPenWidth)
    Q_PROPERTY(QString m_dwCurColor READ curColor WRITE setCurColor)

public:
    explicit CLinePanel(QWidget* parent = nullptr);

    // The line kind (1 to 3).
    int lineType() const { return m_dwLineType; }
    void setLineType(int kind);
    int penWidth() const { return m_dwPenWidth; }
    // Takes a dot's index, not a width in pixels, and leaves the dots as they are drawn.
    void setPenWidth(int index) { m_dwPenWidth = index; }

    void GenPaletteMessage(bool byUser);

    // Gives null for a kind outside 1 to 3: kind 0 looks up index -1, which QList::value answers
    // with a default.
    CMultiSourceButton* lineButton(int kind) const { return m_lineButtons.value(kind - 1); }
    QCheckBox* markBox() const { return m_markBox; }
    CPaletteChoiceRow* dots() const { return m_dots; }

signals:
    void LineTypeChanged(int kind);

private:
    void onLineClicked(int kind);
    void onDotClicked(int index);
    void onColourPicked(ColorButton* b);

    // The constructor reads both defaults to decide which line button and dot start out chosen.
    int m_dwLineType = 1;
    int m_dwPenWidth = 1;

    QLabel* m_title = nullptr;
    QLabel* m_tip = nullptr;
    QPushButton* m_hSeparator = nullptr;
    QPushButton* m_vSeparator = nullptr;
    QList<CMultiSourceButton*> m_lineButtons;
    QCheckBox* m_markBox = nullptr;
    CPaletteChoiceRow* m_dots = nullptr;
    // Turns null by itself if the button is destroyed, hence the tests before its use.
    QPointer<CMultiSourceButton> m_selectedLine;
};
