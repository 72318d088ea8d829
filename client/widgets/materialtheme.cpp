/*
 * Maps theme keys to colours, starting from a fixed palette that is addressed by number. The
 * palette is one flat list built from the two tables and a tail of black, white and alpha shades.
 * A new theme fills its keys by palette index, and callers can later replace an entry by index or
 * by colour. Lookups that fail, by index or by key, log a warning and return an invalid colour, so
 * callers can test isValid().
 */
#include "materialtheme.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QVector>

namespace {

// Sixteen families with 14 shades (50..900, A100..A700), then brown, blue grey
// and grey with the 10 shades 50..900.
const char* const kFullFamilies[16][14] = {
    {"#ffebee", "#ffcdd2", "#ef9a9a", "#e57373", "#ef5350", "#f44336", "#e53935", "#d32f2f",
     "#c62828", "#b71c1c", "#ff8a80", "#ff5252", "#ff1744", "#d50000"},
    {"#fce4ec", "#f8bbd0", "#f48fb1", "#f06292", "#ec407a", "#e91e63", "#d81b60", "#c2185b",
     "#ad1457", "#880e4f", "#ff80ab", "#ff4081", "#f50057", "#c51162"},
    {"#f3e5f5", "#e1bee7", "#ce93d8", "#ba68c8", "#ab47bc", "#9c27b0", "#8e24aa", "#7b1fa2",
     "#6a1b9a", "#4a148c", "#ea80fc", "#e040fb", "#d500f9", "#aa00ff"},
    {"#ede7f6", "#d1c4e9", "#b39ddb", "#9575cd", "#7e57c2", "#673ab7", "#5e35b1", "#512da8",
     "#4527a0", "#311b92", "#b388ff", "#7c4dff", "#651fff", "#6200ea"},
    {"#e8eaf6", "#c5cae9", "#9fa8da", "#7986cb", "#5c6bc0", "#3f51b5", "#3949ab", "#303f9f",
     "#283593", "#1a237e", "#8c9eff", "#536dfe", "#3d5afe", "#304ffe"},
    {"#e3f2fd", "#bbdefb", "#90caf9", "#64b5f6", "#42a5f5", "#2196f3", "#1e88e5", "#1976d2",
     "#1565c0", "#0d47a1", "#82b1ff", "#448aff", "#2979ff", "#2962ff"},
    {"#e1f5fe", "#b3e5fc", "#81d4fa", "#4fc3f7", "#29b6f6", "#03a9f4", "#039be5", "#0288d1",
     "#0277bd", "#01579b", "#80d8ff", "#40c4ff", "#00b0ff", "#0091ea"},
    {"#e0f7fa", "#b2ebf2", "#80deea", "#4dd0e1", "#26c6da", "#00bcd4", "#00acc1", "#0097a7",
     "#00838f", "#006064", "#84ffff", "#18ffff", "#00e5ff", "#00b8d4"},
    {"#e0f2f1", "#b2dfdb", "#80cbc4", "#4db6ac", "#26a69a", "#009688", "#00897b", "#00796b",
     "#00695c", "#004d40", "#a7ffeb", "#64ffda", "#1de9b6", "#00bfa5"},
    {"#e8f5e9", "#c8e6c9", "#a5d6a7", "#81c784", "#66bb6a", "#4caf50", "#43a047", "#388e3c",
     "#2e7d32", "#1b5e20", "#b9f6ca", "#69f0ae", "#00e676", "#00c853"},
    {"#f1f8e9", "#dcedc8", "#c5e1a5", "#aed581", "#9ccc65", "#8bc34a", "#7cb342", "#689f38",
     "#558b2f", "#33691e", "#ccff90", "#b2ff59", "#76ff03", "#64dd17"},
    {"#f9fbe7", "#f0f4c3", "#e6ee9c", "#dce775", "#d4e157", "#cddc39", "#c0ca33", "#afb42b",
     "#9e9d24", "#827717", "#f4ff81", "#eeff41", "#c6ff00", "#aeea00"},
    {"#fffde7", "#fff9c4", "#fff59d", "#fff176", "#ffee58", "#ffeb3b", "#fdd835", "#fbc02d",
     "#f9a825", "#f57f17", "#ffff8d", "#ffff00", "#ffea00", "#ffd600"},
    {"#fff8e1", "#ffecb3", "#ffe082", "#ffd54f", "#ffca28", "#ffc107", "#ffb300", "#ffa000",
     "#ff8f00", "#ff6f00", "#ffe57f", "#ffd740", "#ffc400", "#ffab00"},
    {"#fff3e0", "#ffe0b2", "#ffcc80", "#ffb74d", "#ffa726", "#ff9800", "#fb8c00", "#f57c00",
     "#ef6c00", "#e65100", "#ffd180", "#ffab40", "#ff9100", "#ff6d00"},
    {"#fbe9e7", "#ffccbc", "#ffab91", "#ff8a65", "#ff7043", "#ff5722", "#f4511e", "#e64a19",
     "#d84315", "#bf360c", "#ff9e80", "#ff6e40", "#ff3d00", "#dd2c00"},
};

// These rows follow the 16 * 14 = 224 full entries, so they take the indices 224 to 253. Shade s
// of row f is at 224 + f * 10 + s.
const char* const kShortFamilies[3][10] = {
    {"#efebe9", "#d7ccc8", "#bcaaa4", "#a1887f", "#8d6e63", "#795548", "#6d4c41", "#5d4037",
     "#4e342e", "#3e2723"},
    {"#eceff1", "#cfd8dc", "#b0bec5", "#90a4ae", "#78909c", "#607d8b", "#546e7a", "#455a64",
     "#37474f", "#263238"},
    {"#fafafa", "#f5f5f5", "#eeeeee", "#e0e0e0", "#bdbdbd", "#9e9e9e", "#757575", "#616161",
     "#424242", "#212121"},
};

// Works on a copy, so one opaque colour can serve for several shades. The alpha runs from 0.0,
// transparent, to 1.0, opaque.
QColor withAlpha(const QColor& opaque, qreal alpha) {
    QColor c = opaque;
    c.setAlphaF(alpha);
    return c;
}

// Built on the first call and kept for the life of the process. The order of appending is the
// index that callers use, so an entry added anywhere but at the end would shift the theme's
// numbers.
const QVector<QColor>& palette() {
    static const QVector<QColor> table = [] {
        QVector<QColor> t;
        t.reserve(MaterialPalette::Count);
        for (const auto& family : kFullFamilies)
            for (const char* shade : family) t << QColor(QLatin1String(shade));
        for (const auto& family : kShortFamilies)
            for (const char* shade : family) t << QColor(QLatin1String(shade));
        const QColor black(0, 0, 0), white(255, 255, 255);
        // Black lands on 254 and white on 255, then come the alpha shades: black on 256 to 261,
        // white on 262 to 264. That makes 265 entries, the value of Count, which has to grow with
        // this list.
        t << black << white << withAlpha(black, 0.0) << withAlpha(black, 1.0)
          << withAlpha(black, 0.87) << withAlpha(black, 0.54) << withAlpha(black, 0.26)
          << withAlpha(black, 0.12) << withAlpha(white, 1.0) << withAlpha(white, 0.87)
          << withAlpha(white, 0.54);
        return t;
    }();
    return table;
}

}  // namespace

QColor MaterialPalette::color(int index) {
    const QVector<QColor>& t = palette();
    // The check uses the real size of the table; Count serves just to reserve the space.
    if (index < 0 || index >= t.size()) {
        qWarning() << "material palette index out of range:" << index;
        return QColor();
    }
    return t.at(index);
}

class CMaterialThemePrivate {
public:
    explicit CMaterialThemePrivate(CMaterialTheme* q) : q_ptr(q) {}
    CMaterialTheme* const q_ptr;
    QHash<QString, QColor> colors;
};

CMaterialTheme::CMaterialTheme(QObject* parent)
    : QObject(parent), d_ptr(new CMaterialThemePrivate(this)) {
    // For a full family the index is row * 14 + shade, both from 0: 103 = 7 * 14 + 5 is #00bcd4,
    // and 105 is two shades darker, #0097a7.
    setColor(QStringLiteral("primary1"), 103);
    setColor(QStringLiteral("primary2"), 105);
    // From the tail of the palette: 259 is black at alpha 0.54, and 258, used for "text", is black
    // at 0.87.
    setColor(QStringLiteral("primary3"), 259);
    // 25 = 1 * 14 + 11, which is #ff4081.
    setColor(QStringLiteral("accent1"), 25);
    // Grey row, 224 + 2 * 10 + shade: 245 is #f5f5f5, 249 is #9e9e9e and 247, used for "border"
    // and "disabled3", is #e0e0e0.
    setColor(QStringLiteral("accent2"), 245);
    setColor(QStringLiteral("accent3"), 249);
    setColor(QStringLiteral("text"), 258);
    setColor(QStringLiteral("alternateText"), 255);
    setColor(QStringLiteral("canvas"), 255);
    setColor(QStringLiteral("border"), 247);
    setColor(QStringLiteral("disabled"), 260);
    setColor(QStringLiteral("disabled2"), 261);
    setColor(QStringLiteral("disabled3"), 247);
}

CMaterialTheme::~CMaterialTheme() = default;

QColor CMaterialTheme::getColor(const QString& key) const {
    Q_D(const CMaterialTheme);
    const auto it = d->colors.constFind(key);
    if (it == d->colors.constEnd()) {
        qWarning().noquote() << QStringLiteral("A theme color matching the key '") + key +
                                    QStringLiteral("' could not be found.");
        return QColor();
    }
    return it.value();
}

void CMaterialTheme::setColor(const QString& key, const QColor& color) {
    Q_D(CMaterialTheme);
    // Replaces the colour of a key that exists already. No signal is sent, so widgets show the
    // change at their next paint.
    d->colors.insert(key, color);
}

// An index out of range stores an invalid colour under the key, and getColor() then returns it
// without its own warning. A bare Qt::GlobalColor also selects this overload, because an enum
// promotes to int: Qt::red is 7 and would give palette entry 7. Wrap such a value in QColor.
void CMaterialTheme::setColor(const QString& key, int paletteIndex) {
    setColor(key, MaterialPalette::color(paletteIndex));
}

QIcon CMaterialTheme::icon(const QString& category, const QString& icon) {
    // Category "action" and icon "home" give ":resource/action/home.png".
    const QString path = QStringLiteral(":resource/") + category + QStringLiteral("/") + icon +
                         QStringLiteral(".png");
    // A missing resource gives a null icon, not one that draws nothing.
    return QFile::exists(path) ? QIcon(path) : QIcon();
}
