#pragma once

// Painting of video into native windows. Frame threads hand over the newest
// picture per window; the GUI thread finds the window with QWidget::find and
// paints it through a child surface that follows the window's size. Without a
// QApplication nothing is painted.
#include <QImage>

#include <map>
#include <memory>
#include <mutex>

namespace KtRtcInternal {

class CanvasSlot;

class CanvasHub {
public:
    CanvasHub() = default;
    ~CanvasHub();
    CanvasHub(const CanvasHub&) = delete;
    CanvasHub& operator=(const CanvasHub&) = delete;

    // Any thread. Only the newest picture of a window waits for the GUI thread.
    void post(void* view, QImage picture, int renderMode);
    // Any thread: the window's surface goes (on the GUI thread).
    void remove(void* view);
    void removeAll();

private:
    std::mutex m_mutex;
    std::map<void*, std::shared_ptr<CanvasSlot>> m_slots;
    bool m_closed = false;
};

}  // namespace KtRtcInternal
