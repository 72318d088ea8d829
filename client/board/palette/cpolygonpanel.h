#pragma once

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
class CPolygonPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString m_dwCurColor READ curColor WRITE setCurColor)
    Q_PROPERTY(int m_dwPenWidth READ penWidth WRITE setPenWidth)

public:
    explicit CPolygonPanel(QWidget* parent = nullptr);

    QString curColor() const { return m_dwCurColor; }
    void setCurColor(const QString& colour);
    // The width dot's index, from the left (0 to 3).
    int penWidth() const { return m_dwPenWidth; }
    void setPenWidth(int index) { m_dwPenWidth = index; }

    void showAt(QWidget* anchor, QWidget* parentWidget, bool show);
    void GenPaletteMessage(bool select);

    QCheckBox* markBox() const { return m_markBox; }
    CPaletteChoiceRow* dots() const { return m_dots; }
    CPaletteColorRow* colourRow() const { return m_colours; }

signals:
    void PaletteEventChanged(QString json, bool select);
    void ColorChanged(QString colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onDotClicked(int index);
    void onColourPicked(ColorButton* b);

    QString m_dwCurColor = QStringLiteral("#EF4C4F");
    int m_dwPenWidth = 2;
    QPointer<QLabel> m_title;
    QPointer<QPushButton> m_separator;
    QPointer<QPushButton> m_divider;
    QPointer<QCheckBox> m_markBox;
    CPaletteColorRow* m_colours = nullptr;
    CPaletteChoiceRow* m_dots = nullptr;
};
