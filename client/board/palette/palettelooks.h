#pragma once

#include <QBitmap>
#include <QSize>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

// What the option panels and the palette buttons share of their looks: the
// panel frame, its labels and bars, the rounded window mask, the placement
// above a tool button, and the check of a colour a caller hands in.
namespace PaletteLooks {

// The option panels' background and the widgets' default grey.
inline constexpr const char* kPanelBackground = "rgb(45,45,45)";
inline constexpr const char* kDotGrey = "#d8d8d8";
inline constexpr const char* kButtonGrey = "#B4B9C5";

// A frameless tool window at 0.9 opacity, fixed to `size`, its background
// selected by class and object name ("CPenPanel#PenPanel{...}").
void setUpPanel(QWidget* panel, const char* className, const char* objectName, const QSize& size);

// A title or tip label of a panel, a child of `panel`; the tip is aligned
// left and vertically centred. `withFamily` false leaves the font family out.
QLabel* titleLabel(QWidget* panel, const QString& text, const QSize& size, int fontPx,
                   bool withFamily = true);
QLabel* tipLabel(QWidget* panel, const QString& text, const QSize& size);
// A plain push button used as a bar (separator) of `size`.
QPushButton* bar(QWidget* panel, const QSize& size);
// The letter-mark check box of the shape, line and polygon panels, unchecked.
QCheckBox* markBox(QWidget* panel);

// Draws the style sheet's background of `widget` (the widget primitive).
void paintStyledBackground(QWidget* widget);
// A bitmap mask of `size` that is a rounded rectangle of `radius` px.
QBitmap roundedMask(const QSize& size, int radius);
// With `show`, moves `panel` so that its bottom-left corner lies on the
// anchor's top-left corner (screen coordinates) and shows it; else hides it.
void placeAbove(QWidget* panel, const QWidget* anchor, bool show);

// A document name from the service on one line: control characters (a line
// feed, a tab, U+009C, the separator of Qt's elided variants) as spaces.
QString oneLine(QString text);
// Whether `colour` is a colour text Qt reads; otherwise logs `who` with the
// bad value, and the caller keeps what it had.
bool usableColour(const QString& colour, const char* who);

}  // namespace PaletteLooks
