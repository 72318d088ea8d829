/*
 * Turns frames into RGBA pictures and paints the newest one over a widget by taking over its paint
 * events. ViewTarget::present() converts on the caller's thread and stores the result in a
 * ViewImage; ViewPainter, which lives on the application's thread, reads it when the widget
 * paints. Both hold the ViewImage by shared pointer, so either may be destroyed first. At most one
 * refresh waits in the event queue at a time.
 */
#include "mediaplayersdk_view.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <mutex>

Q_DECLARE_LOGGING_CATEGORY(lcMediaPlayerSdk)

namespace KtMediaPlayerInternal {

struct ViewImage {
    std::mutex mutex;
    QImage image;
    KtMedia::RgbaConverter converter;  // used under the mutex
    std::atomic<bool> refreshQueued{false};
};

class ViewPainter final : public QObject {
public:
    explicit ViewPainter(std::shared_ptr<ViewImage> image) : m_image(std::move(image)) {}
    ~ViewPainter() override {
        // The pointer is null if the widget was destroyed first. Otherwise the update makes the
        // widget draw its own content again.
        if (m_widget) {
            m_widget->removeEventFilter(this);
            m_widget->update();
        }
    }

    void attach(int viewId) {
        // Going through unsigned stops a negative int from being sign-extended: -1 becomes
        // 0xFFFFFFFF, not a 64-bit value of all ones.
        m_widget = QWidget::find(WId(quintptr(unsigned(viewId))));
        if (!m_widget) {
            qCWarning(lcMediaPlayerSdk) << "no window for view id" << viewId << "; nothing painted";
            return;
        }
        m_widget->installEventFilter(this);
        m_widget->update();
    }
    void refresh() {
        // From here on a new frame queues a refresh of its own.
        m_image->refreshQueued = false;
        if (m_widget) m_widget->update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_widget || event->type() != QEvent::Paint) return false;
        QImage image;
        {
            std::lock_guard<std::mutex> lock(m_image->mutex);
            // Copying a QImage only shares its pixels, so the lock is short and the decode thread
            // does not wait for the painting.
            image = m_image->image;
        }
        QPainter painter(m_widget);
        painter.fillRect(m_widget->rect(), Qt::black);
        if (!image.isNull()) {
            // Keeps the aspect ratio and centres: a 1920x1080 picture in an 800x800 widget becomes
            // 800x450 at y 175, with black above and below.
            const QSize fitted = image.size().scaled(m_widget->size(), Qt::KeepAspectRatio);
            const QRect target((m_widget->width() - fitted.width()) / 2,
                               (m_widget->height() - fitted.height()) / 2, fitted.width(),
                               fitted.height());
            painter.drawImage(target, image);
        }
        return true;  // the window shows our picture, not its own
    }

private:
    std::shared_ptr<ViewImage> m_image;
    QPointer<QWidget> m_widget;
};

ViewTarget::ViewTarget(int viewId) : m_viewId(viewId), m_image(std::make_shared<ViewImage>()) {}

std::shared_ptr<ViewTarget> ViewTarget::create(int viewId) {
    // The cast also fails for a QGuiApplication, which cannot hold widgets.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        qCWarning(lcMediaPlayerSdk) << "no widget application; view" << viewId << "is not painted";
        return nullptr;
    }
    std::shared_ptr<ViewTarget> target(new ViewTarget(viewId));
    ViewPainter* painter = new ViewPainter(target->m_image);
    // Must precede the call below, which goes by the painter's thread: attach() runs at once if
    // the caller is on it, and is queued otherwise.
    painter->moveToThread(QCoreApplication::instance()->thread());
    target->m_painter = painter;
    QMetaObject::invokeMethod(
        painter, [painter, viewId] { painter->attach(viewId); }, Qt::AutoConnection);
    return target;
}

ViewTarget::~ViewTarget() {
    // Queued refreshes for a deleted painter are discarded with it.
    if (m_painter->thread() == QThread::currentThread())
        delete m_painter;
    else
        m_painter->deleteLater();
}

void ViewTarget::present(const KtMedia::VideoFrame& frame) {
    if (frame.width <= 0 || frame.height <= 0) return;
    {
        std::lock_guard<std::mutex> lock(m_image->mutex);
        QImage image(frame.width, frame.height, QImage::Format_RGBA8888);
        // On failure the previous picture stays and no refresh is queued.
        if (image.isNull() ||
            !m_image->converter.convert(frame, image.bits(), int(image.bytesPerLine())))
            return;
        m_image->image = image;
    }
    // The image is stored before this test, so a refresh already waiting will show it. Ten frames
    // during a busy spell cause one repaint, with the tenth.
    if (!m_image->refreshQueued.exchange(true)) {
        ViewPainter* painter = m_painter;
        QMetaObject::invokeMethod(
            painter, [painter] { painter->refresh(); }, Qt::QueuedConnection);
    }
}

}  // namespace KtMediaPlayerInternal
