#include "rtcsdk_canvas.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <mutex>

namespace KtRtcInternal {

namespace {

// A child of the application's window that shows the newest picture over it.
class CanvasSurface final : public QWidget {
public:
    explicit CanvasSurface(QWidget* window) : QWidget(window) {
        setObjectName("rtcCanvasSurface");
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_OpaquePaintEvent);
        window->installEventFilter(this);
        setGeometry(window->rect());
        show();
        raise();
    }
    void setPicture(QImage picture, int renderMode) {
        // A hidden window gets its resize event only when shown; follow it here too.
        if (geometry() != parentWidget()->rect()) setGeometry(parentWidget()->rect());
        m_picture = std::move(picture);
        m_mode = renderMode;
        update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == parentWidget() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
        if (m_picture.isNull() || width() < 1 || height() < 1) return;
        // Hidden (1) fills the window and crops; any other mode fits with bars.
        const Qt::AspectRatioMode aspect =
            m_mode == 1 ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio;
        const QSize size = m_picture.size().scaled(this->size(), aspect);
        const QRect target((width() - size.width()) / 2, (height() - size.height()) / 2,
                           size.width(), size.height());
        painter.drawImage(target, m_picture);
    }

private:
    QImage m_picture;
    int m_mode = 1;
};

// The call is wrapped here, not by the caller: every write of the sending
// thread to what the GUI thread runs has this function on its stack.
// The hand-over is also one the race checker sees (Qt's queue is not built
// with it): the call is queued under this lock and the GUI thread takes it
// before the call, so it waits for the sender to let it go, and everything
// the sender did before (a slot made on its thread) comes before the call.
std::mutex& handOverLock() {
    static std::mutex lock;
    return lock;
}

template <typename Work>
bool queueToGui(Work&& work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!qobject_cast<QApplication*>(app)) return false;
    std::function<void()> call(std::forward<Work>(work));
    std::lock_guard<std::mutex> queued(handOverLock());
    return QMetaObject::invokeMethod(
        app,
        std::function<void()>([call = std::move(call)] {
            { std::lock_guard<std::mutex> handedOver(handOverLock()); }
            call();
        }),
        Qt::QueuedConnection);
}

}  // namespace

class CanvasSlot : public std::enable_shared_from_this<CanvasSlot> {
public:
    explicit CanvasSlot(void* view) : m_view(view) {}

    void post(QImage picture, int renderMode) {
        bool schedule;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_closed) return;
            m_picture = std::move(picture);
            m_mode = renderMode;
            schedule = !m_pending;
            m_pending = true;
        }
        if (schedule && !queueToGui([self = shared_from_this()] { self->paint(); })) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pending = false;
        }
    }

    void close() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_closed = true;
            m_picture = QImage();
        }
        queueToGui([self = shared_from_this()] { self->dropSurface(); });
    }

private:
    // GUI thread.
    void paint() {
        QImage picture;
        int mode;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_pending = false;
            if (m_closed) return;
            picture = std::move(m_picture);
            m_picture = QImage();
            mode = m_mode;
        }
        QWidget* window = QWidget::find(reinterpret_cast<WId>(m_view));
        if (!window) {
            dropSurface();
            return;
        }
        if (!m_surface || m_surface->parentWidget() != window) {
            dropSurface();
            m_surface = new CanvasSurface(window);
        }
        m_surface->setPicture(std::move(picture), mode);
    }
    void dropSurface() { delete m_surface.data(); }

    void* const m_view;
    std::mutex m_mutex;
    QImage m_picture;
    int m_mode = 1;
    bool m_pending = false;
    bool m_closed = false;
    QPointer<CanvasSurface> m_surface;  // GUI thread only
};

CanvasHub::~CanvasHub() {
    removeAll();
}

void CanvasHub::post(void* view, QImage picture, int renderMode) {
    if (!view || picture.isNull()) return;
    std::shared_ptr<CanvasSlot> slot;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_closed) return;
        auto& s = m_slots[view];
        if (!s) s = std::make_shared<CanvasSlot>(view);
        slot = s;
    }
    slot->post(std::move(picture), renderMode);
}

void CanvasHub::remove(void* view) {
    std::shared_ptr<CanvasSlot> slot;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_slots.find(view);
        if (it == m_slots.end()) return;
        slot = std::move(it->second);
        m_slots.erase(it);
    }
    slot->close();
}

void CanvasHub::removeAll() {
    std::map<void*, std::shared_ptr<CanvasSlot>> taken;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
        taken.swap(m_slots);
    }
    for (auto& s : taken) s.second->close();
}

}  // namespace KtRtcInternal
