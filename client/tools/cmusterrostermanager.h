#pragma once

#include "formmusterroster.h"
#include "limitmoveposwidget.h"
#include "toolcontrolwidget.h"

#include <QPointer>
#include <QRect>
#include <QSize>

class QWidget;

// Creates, shows and closes the one muster roster window over the classroom
// window. Main thread only.
class CMusterRosterManager {
public:
    using Window = CToolControlWidget<CLimitMovePosWidget<FormMusterRoster>>;

    static CMusterRosterManager* instance();
    virtual ~CMusterRosterManager();

    // `rect` is the classroom window's global rectangle.
    void showMusterRoster(const QRect& rect, QWidget* parent);
    void closeMusterRoster();
    void raiseMusterRoster();

    Window* window() const { return m_window.data(); }

    // Where a window of `size` may be dragged over `rect`: off its left,
    // right and bottom edges until 100 px of it remain, never above its top.
    static QRect limitRect(const QRect& rect, const QSize& size);

private:
    CMusterRosterManager() = default;
    // Puts the window in the middle of `rect` (global).
    void centre(const QRect& rect);

    QPointer<Window> m_window;
};
