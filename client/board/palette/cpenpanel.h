#pragma once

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
class CPenPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int m_dwPenWidth READ penWidth WRITE setPenWidth)
    Q_PROPERTY(QString m_strCurColor READ curColor WRITE setCurColor)

public:
    explicit CPenPanel(QWidget* parent = nullptr);

    // The width dot's index, from the left (0 to 4).
    int penWidth() const { return m_dwPenWidth; }
    void setPenWidth(int index) { m_dwPenWidth = index; }
    QString curColor() const { return m_strCurColor; }
    void setCurColor(const QString& colour);

    // Bottom-left corner on the anchor's top-left corner; `parentWidget` is unused.
    void showAt(QWidget* anchor, QWidget* parentWidget, bool show);
    void GenPaletteMessage(bool select);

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

    int m_dwPenWidth = 3;
    QString m_strCurColor = QStringLiteral("#EF4C4F");
    QPointer<QLabel> m_title;
    QPointer<QLabel> m_hint;
    QPointer<QPushButton> m_separator;
    CPaletteColorRow* m_colours = nullptr;
    CPaletteChoiceRow* m_dots = nullptr;
};
