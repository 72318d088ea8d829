#pragma once

#include <functional>

class QEvent;
class QLabel;
class QTimer;

// The hover rule of the kit's shortened labels: the full text shows once the
// mouse has rested 500 ms on the label; leaving stops the wait and takes the
// tip down. The label filters its own events through it.
namespace HoverTip {

// The single-shot 500 ms wait, a child of `label`, that calls `show`.
QTimer* makeTimer(QLabel* label, const std::function<void()>& show);

// Enter starts the wait, Leave stops it and calls `hide`; both are consumed.
// false for every other event.
bool filter(QEvent* event, QTimer* timer, const std::function<void()>& hide);

}  // namespace HoverTip
