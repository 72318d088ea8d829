/*
 * Declares a panel whose setters are the single way to change fill, pen width and shape kind: each
 * stores its value and emits the matching signal, and the On... slots react to it. The child
 * controls are plain pointers owned through the widget tree, and some are shown only for certain
 * kinds.
 */
#pragma once

#include "cpaletteoptionpanel.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class CMultiSourceBtnV2;
class CMultiSourceButton;
class CPaletteChoiceRow;
class CPaletteColorRow;
class QCheckBox;
class QHBoxLayout;
class QLabel;
class QPushButton;

// The option panel of the shape tool: five shape kinds, stroke or fill (or,
// for the two constructed circles, the letter mark), three pen widths and
// the colour row. Every choice sends the palette message of the panel.
class CCirclePanel : public CPaletteOptionPanel {
    Q_OBJECT
    Q_PROPERTY(int m_dwFillType READ fillType WRITE setFillType NOTIFY FillTypeChanged)
    Q_PROPERTY(int m_dwPenWidth READ penWidth WRITE setPenWidth NOTIFY PenWidthChanged)
    Q_PROPERTY(int m_dwEclipseType READ eclipseType WRITE setEclipseType NOTIFY EclipseTypeChanged)
    Q_PROPERTY(QString m_dwCurColor READ curColor WRITE setCurColor)

public:
    explicit CCirclePanel(QWidget* parent = nullptr);

    // 1 filled, 2 outline only.
    int fillType() const { return m_dwFillType; }
    // Emits FillTypeChanged on every call, also for an unchanged value, and takes the value
    // without a range check.
    void setFillType(int type);
    // The pen-width dot's index (0 to 2).
    int penWidth() const { return m_dwPenWidth; }
    void setPenWidth(int index);
    // The shape kind (1 to 5).
    int eclipseType() const { return m_dwEclipseType; }
    void setEclipseType(int kind);

    // Sends the full state; byUser is passed on to sendMessage, and the panel's own handlers pass
    // true.
    void GenPaletteMessage(bool byUser);

    // Null when the kind is outside 1 to 5.
    CMultiSourceButton* shapeButton(int kind) const;
    CMultiSourceBtnV2* strokeButton() const { return m_strokeButton; }
    CMultiSourceBtnV2* fillButton() const { return m_fillButton; }
    QCheckBox* markBox() const { return m_markBox; }
    // Stands between the fill choices and the dots, for kinds 1 to 3.
    QPushButton* firstDivider() const { return m_vSeparator1; }
    // Stands between the dots and the mark box, for kinds 4 and 5.
    QPushButton* secondDivider() const { return m_vSeparator2; }
    QHBoxLayout* secondRow() const { return m_secondRow; }
    CPaletteChoiceRow* dots() const { return m_dots; }

signals:
    void FillTypeChanged(int type);
    void PenWidthChanged(int index);
    void EclipseTypeChanged(int kind);

public slots:
    void OnEclipseTypeChanged();
    void OnPenWidthChanged();
    void OnFillTypeChanged();

private:
    void onShapeClicked(int kind);
    void onDotClicked(int index);
    void onColourPicked(class ColorButton* b);
    void paintFillButtons();
    void layOutSecondRow();

    // Starts as outline, which is why the stroke button is the coloured one at first.
    int m_dwFillType = 2;
    int m_dwPenWidth = 1;
    int m_dwEclipseType = 1;

    QLabel* m_title = nullptr;
    QLabel* m_tip = nullptr;
    QPushButton* m_hSeparator1 = nullptr;
    QPushButton* m_hSeparator2 = nullptr;
    QPushButton* m_vSeparator1 = nullptr;
    QPushButton* m_vSeparator2 = nullptr;
    // Held in kind order, so kind n is at index n - 1.
    QList<CMultiSourceButton*> m_shapeButtons;
    CMultiSourceBtnV2* m_strokeButton = nullptr;
    CMultiSourceBtnV2* m_fillButton = nullptr;
    QCheckBox* m_markBox = nullptr;
    // Emptied and refilled whenever the kind changes.
    QHBoxLayout* m_secondRow = nullptr;
    CPaletteChoiceRow* m_dots = nullptr;
    // The button now wearing the drawing colour; it turns grey when another is chosen.
    QPointer<CMultiSourceButton> m_selectedShape;
};
