/*
 * Stacks five round buttons in a column, one of them active, and reports a pick as a palette
 * message. A click runs through onSizeClicked, which moves the active mark, stores the new size
 * and then sends it with GenPaletteMessage. Construction marks a button but sends nothing.
 */
#include "ceraserpanel.h"

#include "croundbutton.h"
#include "palettelooks.h"
#include "palettemessage.h"

#include <QVBoxLayout>

namespace {

// Button side (also the size sent) and dot radius, smallest first.
struct EraserSize {
    int side;
    int radius;
};
// The side is twice the radius in each row, as in 14 and 7. The constructor counts on five rows,
// with the default size last.
constexpr EraserSize kEraserSizes[5] = {{14, 7}, {18, 9}, {24, 12}, {32, 16}, {40, 20}};

}  // namespace

CEraserPanel::CEraserPanel(QWidget* parent)
    : CPaletteOptionPanel({"CEraserPanel", "EraserPanel", QSize(48, 225)}, parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < 5; ++i) {
        auto* b = new CRoundButton(this);
        b->setFixedSize(kEraserSizes[i].side, kEraserSizes[i].side);
        b->setColor(QLatin1String(PaletteLooks::kDotGrey));
        b->setRadius(kEraserSizes[i].radius);
        connect(b, &QPushButton::clicked, this, [this, i] { onSizeClicked(i); });
        column->addWidget(b, 0, Qt::AlignHCenter);
        m_buttons << b;
    }
    m_active = m_buttons.last();
    m_active->setActive(true);
    m_dwRadius = kEraserSizes[4].side;
}

// Sends the argument, not the stored m_dwRadius. Despite the key's name the panel passes the
// button's side: the smallest button sends 14, not 7.
void CEraserPanel::GenPaletteMessage(int radius, bool byUser) {
    const QVariantMap keys{{QStringLiteral("type"), QStringLiteral("eraser")},
                           {QStringLiteral("radius"), radius}};
    sendMessage(keys, byUser, PaletteMessage::Form::Indented);
}

// The index must be 0 to 4, as the table is read unchecked. The old mark is cleared before the new
// one is set, so clicking the active button again leaves it active and sends its size once more.
void CEraserPanel::onSizeClicked(int index) {
    if (m_active) m_active->setActive(false);
    m_dwRadius = kEraserSizes[index].side;
    m_active = m_buttons.value(index);
    m_active->setActive(true);
    GenPaletteMessage(m_dwRadius, true);
}
