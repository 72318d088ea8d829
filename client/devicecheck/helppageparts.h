#pragma once

class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QString;
class QStringList;
class QWidget;

// What the help centre's pages are built of alike.
namespace HelpPageParts {

// A flat icon-font glyph button with the pointing hand and no focus.
QPushButton* glyphButton(const char* objectName, ushort glyph, int pixelSize, QWidget* parent);
// A 1 px line, coloured by the page's style sheet.
QLabel* separatorLine(const char* objectName, QWidget* parent);
// The head of a page: back glyph, the centred title "title_label", close
// glyph; the two buttons are handed back for the page to wire.
QHBoxLayout* headerRow(const QString& title, QWidget* page, QPushButton** back,
                       QPushButton** close);
// Clips the page to a rectangle with 8 px rounded corners; again at each resize.
void roundCorners(QWidget* page);
// Logs where each named control of the page shows on the screen ("WHO
// NAME at x,y wxh", WHO "help centre" unless told), once the page is laid
// out: a support log reader, and the demo's driver, finds them there.
void logPlaces(QWidget* page, const QStringList& names,
               const QString& who = QStringLiteral("help centre"));
// As logPlaces, for each button of a group by its id ("WHO ID at x,y wxh").
void logGroupPlaces(QButtonGroup* group, const QString& who);
// Paints the page's style-sheet background, which a QWidget subclass skips.
void paintStyledBackground(QWidget* page);

}  // namespace HelpPageParts
