#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>

#include <functional>

namespace PaletteMessage {
struct Width;
}
class ColorButton;
class QHBoxLayout;
class QWidget;

// The colour row of the six colour panels: one 24 x 24 ColorButton per
// colour, left to right with 12 px after each, and the current colour.
class CPaletteColorRow : public QObject {
    Q_OBJECT

public:
    // The nine colours in the order of the row; the first is current.
    static const QStringList& colours();

    // Buttons are children of `panel`, styled `buttonSheet`, named `objectName`.
    CPaletteColorRow(QWidget* panel, const QString& buttonSheet,
                     const QString& objectName = QString());

    QHBoxLayout* layout() const { return m_layout; }
    const QList<ColorButton*>& buttons() const { return m_buttons; }
    ColorButton* button(const QString& colour) const;
    ColorButton* current() const { return m_current; }
    // The current button's colour; "#EF4C4F" should it be gone.
    QString currentColour() const;

    enum class Swatch { Keep, FrameCurrent };
    // Moves the check mark from the current button to `b`, which becomes
    // current; with FrameCurrent the old swatch gets its plain style back and
    // the new one a white frame.
    void choose(ColorButton* b, Swatch swatch);
    // Shows or hides the current button's check mark.
    void showCurrentBadge(bool show);

signals:
    // A click on the swatch of `b`.
    void picked(ColorButton* b);

private:
    QHBoxLayout* m_layout = nullptr;
    QList<ColorButton*> m_buttons;
    QPointer<ColorButton> m_current;
};

// The width dots (or the text panel's size glyphs) of a panel, counted from
// the left, with the current one in the panel's colour and the rest grey.
class CPaletteChoiceRow : public QObject {
    Q_OBJECT

public:
    using Paint = std::function<void(QPushButton*, const QString& colour)>;
    CPaletteChoiceRow(QObject* parent, Paint paint, const QString& grey);

    // Appends a choice; its clicks report its index.
    void add(QPushButton* choice);
    // Adds every choice to `row`, each followed by `spacing` px.
    void addTo(QHBoxLayout* row, int spacing) const;
    QPushButton* at(int index) const { return m_choices.value(index); }
    const QList<QPushButton*>& choices() const { return m_choices; }
    QPushButton* current() const { return m_current; }

    // The current choice turns grey; `index` becomes current in `colour`.
    void choose(int index, const QString& colour);
    // Paints the current choice (if any) in `colour`.
    void paintCurrent(const QString& colour);
    // Paints the current choice grey; it stays current.
    void greyCurrent();
    // `index` becomes current without painting anything.
    void setCurrent(int index);

    // The paint of round dots (colour, repaint).
    static Paint dotPaint();
    // 16 x 16 round dots, children of `panel`, with the radii of `widths`;
    // the one at `current` is current in `colour`, the rest grey.
    static CPaletteChoiceRow* dots(QWidget* panel, const PaletteMessage::Width* widths, int count,
                                   int current, const QString& colour);

signals:
    void picked(int index);

private:
    Paint m_paint;
    QString m_grey;
    QList<QPushButton*> m_choices;
    QPointer<QPushButton> m_current;
};
