#pragma once

#include <QDebug>
#include <QString>
#include <QVariantMap>

#include <cstddef>

// The palette messages of the option panels: a key map becomes one JSON
// object text (keys in ascending order; compact, or indented for the eraser),
// and the static tables that turn a panel's kind or choice index into the
// values the courseware page reads.
namespace PaletteMessage {

enum class Form { Compact, Indented };

// The JSON object text of `keys` in `form`.
QString text(const QVariantMap& keys, Form form = Form::Compact);

// Emits the panel's `signal` (message, select) with the text of `keys`, then
// logs "GenPaletteMessage" with its compact form.
template <typename Panel>
void send(Panel* panel, void (Panel::*signal)(QString, bool), const QVariantMap& keys, bool select,
          Form form = Form::Compact) {
    (panel->*signal)(text(keys, form), select);
    qDebug().noquote() << "GenPaletteMessage" << text(keys);
}

// A shape or line kind (counted from 1): its button and its message "type".
struct Kind {
    const char* text;
    ushort glyph;
    int buttonWidth;
    const char* type;
};
// A width (or size) choice, counted from the left: the dot's radius (the
// glyph's pixel size in the text panel), the "strokeWidth" sent and the
// tracking event of a click (null: none).
struct Width {
    int radius;
    int strokeWidth;
    const char* trackId;
};

extern const Kind kShapeKinds[5];
extern const Kind kLineKinds[3];
extern const Width kShapeWidths[3];  // the shape, line and coordinate panels
extern const Width kPenWidths[5];
extern const Width kPolygonWidths[4];
extern const Width kTextSizes[4];

// Rows of a table by index, null outside it.
template <typename Row, std::size_t N>
const Row* row(const Row (&table)[N], int index) {
    return index >= 0 && static_cast<std::size_t>(index) < N ? &table[index] : nullptr;
}
// The "type" of a kind counted from 1; null outside the table.
template <std::size_t N>
const char* kindType(const Kind (&table)[N], int kind) {
    const Kind* k = row(table, kind - 1);
    return k ? k->type : nullptr;
}
// The "strokeWidth" of a choice index, or `otherwise` outside the table.
template <std::size_t N>
int strokeWidth(const Width (&table)[N], int index, int otherwise) {
    const Width* w = row(table, index);
    return w ? w->strokeWidth : otherwise;
}

}  // namespace PaletteMessage
