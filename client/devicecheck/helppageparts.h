#pragma once

class QLabel;
class QPushButton;
class QWidget;

// What the help centre's pages are built of alike.
namespace HelpPageParts {

// A flat icon-font glyph button with the pointing hand and no focus.
QPushButton* glyphButton(const char* objectName, ushort glyph, int pixelSize, QWidget* parent);
// A 1 px line, coloured by the page's style sheet.
QLabel* separatorLine(const char* objectName, QWidget* parent);
// Paints the page's style-sheet background, which a QWidget subclass skips.
void paintStyledBackground(QWidget* page);

}  // namespace HelpPageParts
