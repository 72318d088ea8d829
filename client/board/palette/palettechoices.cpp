/*
 * Keeps the single choice within a row of colours or of widths and sizes. The rows only report
 * clicks through picked; they change nothing themselves until the panel's handler calls choose,
 * which resets the old current button before marking the new one. Both hold the current button in
 * a QPointer, so a deleted button reads as no choice.
 */
#include "palettechoices.h"

#include "colorbutton.h"
#include "croundbutton.h"
#include "materialbadge.h"
#include "palettelooks.h"
#include "palettemessage.h"

#include <QHBoxLayout>

const QStringList& CPaletteColorRow::colours() {
    static const QStringList list{"#EF4C4F", "#FF9F5D", "#FFDA5D", "#3DD769", "#44D7B6",
                                  "#56BEFF", "#BE56FF", "#000000", "#FFFFFF"};
    return list;
}

CPaletteColorRow::CPaletteColorRow(QWidget* panel, const QString& buttonSheet,
                                   const QString& objectName)
    : QObject(panel), m_layout(new QHBoxLayout) {
    // The layout has no parent until the panel adds it to its column, which then owns it.
    m_layout->setContentsMargins(0, 0, 0, 0);
    for (const QString& colour : colours()) {
        auto* b = new ColorButton(colour, panel);
        b->setFixedSize(24, 24);
        if (!objectName.isEmpty()) b->setObjectName(objectName);
        b->setStyleSheet(buttonSheet);
        // The click comes from the inner swatch, while the signal carries the ColorButton around
        // it.
        connect(b->swatch(), &QPushButton::clicked, this, [this, b] { emit picked(b); });
        m_layout->addWidget(b);
        m_layout->addSpacing(12);
        m_buttons << b;
    }
    m_current = m_buttons.first();
}

ColorButton* CPaletteColorRow::button(const QString& colour) const {
    // Compares text exactly, so "#ef4c4f" does not find the button made with "#EF4C4F".
    for (ColorButton* b : m_buttons)
        if (b->color() == colour) return b;
    return nullptr;
}

QString CPaletteColorRow::currentColour() const {
    return m_current ? m_current->color() : colours().first();
}

void CPaletteColorRow::choose(ColorButton* b, Swatch swatch) {
    // The old button is cleared before the new one is marked, so picking the current colour again
    // leaves it marked.
    if (m_current) {
        m_current->badge()->hide();
        if (swatch == Swatch::FrameCurrent)
            m_current->swatch()->setStyleSheet(ColorButton::swatchSheet(m_current->color(), false));
    }
    m_current = b;
    // A null button leaves the row without a current one, and currentColour then falls back to the
    // first colour.
    if (!b) return;
    b->badge()->show();
    if (swatch == Swatch::FrameCurrent)
        b->swatch()->setStyleSheet(ColorButton::swatchSheet(b->color(), true));
}

void CPaletteColorRow::showCurrentBadge(bool show) {
    if (m_current) m_current->badge()->setVisible(show);
}

CPaletteChoiceRow::CPaletteChoiceRow(QObject* parent, Paint paint, const QString& grey)
    : QObject(parent), m_paint(std::move(paint)), m_grey(grey) {}

void CPaletteChoiceRow::add(QPushButton* choice) {
    // Taken before the append, so the first choice reports 0. The index is fixed from then on and
    // relies on choices only being appended.
    const int index = m_choices.size();
    m_choices << choice;
    connect(choice, &QPushButton::clicked, this, [this, index] { emit picked(index); });
}

void CPaletteChoiceRow::addTo(QHBoxLayout* row, int spacing) const {
    for (QPushButton* choice : m_choices) {
        row->addWidget(choice);
        row->addSpacing(spacing);
    }
}

void CPaletteChoiceRow::choose(int index, const QString& colour) {
    // Must run before setCurrent, while m_current is still the old choice. Choosing the same index
    // again greys it and then colours it back.
    greyCurrent();
    setCurrent(index);
    paintCurrent(colour);
}

void CPaletteChoiceRow::paintCurrent(const QString& colour) {
    if (m_current) m_paint(m_current, colour);
}

void CPaletteChoiceRow::greyCurrent() {
    if (m_current) m_paint(m_current, m_grey);
}

void CPaletteChoiceRow::setCurrent(int index) {
    // QList::value yields null for an index outside the row, and the paint calls then do nothing.
    m_current = m_choices.value(index);
}

CPaletteChoiceRow::Paint CPaletteChoiceRow::dotPaint() {
    return [](QPushButton* choice, const QString& colour) {
        // The unchecked cast holds only for rows made up of CRoundButton, such as those dots()
        // fills.
        auto* dot = static_cast<CRoundButton*>(choice);
        dot->setColor(colour);
        dot->update();
    };
}

// The table must have at least count entries. If current lies outside 0 to count - 1, every dot
// starts grey and none is current.
CPaletteChoiceRow* CPaletteChoiceRow::dots(QWidget* panel, const PaletteMessage::Width* widths,
                                           int count, int current, const QString& colour) {
    auto* row = new CPaletteChoiceRow(panel, dotPaint(), QLatin1String(PaletteLooks::kDotGrey));
    for (int i = 0; i < count; ++i) {
        auto* dot = new CRoundButton(panel);
        // Comes before setColor, which builds its pixmap from the button's size at that moment.
        dot->setFixedSize(16, 16);
        dot->setRadius(widths[i].radius);
        dot->setColor(i == current ? colour : QLatin1String(PaletteLooks::kDotGrey));
        row->add(dot);
    }
    row->setCurrent(current);
    return row;
}
