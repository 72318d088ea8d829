#pragma once

class QLabel;
class QWidget;

// The column of the loading and reload widgets: `top` centred above a tip
// label, with room above and below.
namespace StatusColumn {

// Builds the column on `host` and returns its tip label ("tipLabel": empty,
// word-wrapped, centred).
QLabel* build(QWidget* host, QWidget* top);

}  // namespace StatusColumn
