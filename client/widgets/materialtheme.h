#pragma once

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QScopedPointer>
#include <QString>

namespace MaterialPalette {
// Entries of the Material Design palette (0..253), then black, white,
// transparent and the black and white alpha shades (254..264).
enum : int { Count = 265 };
// The entry at `index`; an invalid colour outside 0..264.
QColor color(int index);
}  // namespace MaterialPalette

class CMaterialThemePrivate;

// Theme keys ("canvas", "accent1", ...) to colours, filled from the Material
// palette. GUI thread only.
class CMaterialTheme : public QObject {
    Q_OBJECT

public:
    explicit CMaterialTheme(QObject* parent = nullptr);
    ~CMaterialTheme() override;

    // An invalid colour and a warning for a key the theme does not hold.
    QColor getColor(const QString& key) const;
    void setColor(const QString& key, const QColor& color);
    void setColor(const QString& key, int paletteIndex);

    static QIcon icon(const QString& category, const QString& icon);

private:
    QScopedPointer<CMaterialThemePrivate> d_ptr;
    Q_DECLARE_PRIVATE(CMaterialTheme)
};
