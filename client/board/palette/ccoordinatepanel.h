#pragma once

#include <QString>
#include <QWidget>

class CPaletteChoiceRow;
class CPaletteColorRow;
class ColorButton;
class QLabel;
class QPushButton;

// The option panel of the coordinate-system tool: three pen widths and the
// colour row.
class CCoordinatePanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int m_dwPenWidth READ penWidth WRITE setPenWidth)
    Q_PROPERTY(QString m_dwCurColor READ curColor WRITE setCurColor)

public:
    explicit CCoordinatePanel(QWidget* parent = nullptr);

    int penWidth() const { return m_dwPenWidth; }
    void setPenWidth(int index) { m_dwPenWidth = index; }
    QString curColor() const { return m_dwCurColor; }
    void setCurColor(const QString& colour);

    void showPanel(QWidget* anchor, QWidget* owner, bool show);
    void GenPaletteMessage(bool byUser);

    CPaletteChoiceRow* dots() const { return m_dots; }
    CPaletteColorRow* colourRow() const { return m_colours; }

signals:
    void PaletteEventChanged(QString message, bool byUser);
    void ColorChanged(QString colour);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void onDotClicked(int index);
    void onColourPicked(ColorButton* b);

    int m_dwPenWidth = 1;
    QString m_dwCurColor = QStringLiteral("#EF4C4F");

    QLabel* m_title = nullptr;
    QLabel* m_tip = nullptr;
    QPushButton* m_hSeparator = nullptr;
    CPaletteColorRow* m_colours = nullptr;
    CPaletteChoiceRow* m_dots = nullptr;
};
