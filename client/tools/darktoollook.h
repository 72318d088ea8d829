#pragma once

#include <QString>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;
class QWidget;

// The dark look the class timer and the muster roster share: their rows,
// buttons and title row. Main thread only.
namespace DarkToolLook {

// A row with these margins; on `host` when given.
QHBoxLayout* row(int left, int top, int right, int bottom, QWidget* host = nullptr,
                 int spacing = 0);

// A button that takes no focus and shows the pointing hand.
QPushButton* button(const char* name, const QString& text, QWidget* parent, bool flat);

// The title row ("title_label" and the close glyph "close_button") and the
// 1 px separator under it, added to `column`; returns the close button.
QPushButton* addTitleRow(QVBoxLayout* column, QWidget* parent, const QString& title,
                         const char* separatorName);

// The soft dark shadow the tool windows cast (blur 10, #323232, no offset).
void castShadow(QWidget* window);

}  // namespace DarkToolLook
