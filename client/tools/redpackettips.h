#pragma once

#include <QString>

class CTipsWidget;
class QWidget;

// The black tips of the red-packet windows: a frameless tool-tip bubble,
// reused once made, placed centred over a widget with its bottom edge on the
// widget's top edge.
namespace RedPacketTips {

CTipsWidget* make(QWidget* parent);
void showAbove(CTipsWidget* tip, const QString& text, const QWidget* anchor);

}  // namespace RedPacketTips
