#include "apnghandler.h"

#include <QIODevice>
#include <QLoggingCategory>
#include <QPainter>
#include <QVariant>

Q_DECLARE_LOGGING_CATEGORY(lcApng)

// How far the content check looks for the animation control chunk: it sits
// among the first chunks, before the image data.
static const qint64 kSniffBytes = 64 * 1024;
static const qint64 kStreamPiece = 64 * 1024;

KtVoApngHandler::KtVoApngHandler(const KtVoApngLimits& limits) : m_limits(limits) {}

bool KtVoApngHandler::canRead(QIODevice* device, bool animatedOnly) {
    if (!device) return false;
    const QByteArray head = device->peek(animatedOnly ? kSniffBytes : 8);
    return animatedOnly ? KtVoApngDocument::announcesAnimation(head)
                        : KtVoApngDocument::hasPngSignature(head);
}

bool KtVoApngHandler::load() const {
    if (m_state != State::Unread) return m_state == State::Ready;
    m_state = State::Failed;
    QIODevice* dev = device();
    if (!dev || !dev->isReadable()) {
        qCWarning(lcApng) << "apng: no readable device";
        return false;
    }
    if (!dev->isSequential() && dev->size() - dev->pos() > m_limits.maxFileBytes) {
        qCWarning(lcApng) << "apng: file refused:" << dev->size() - dev->pos() << "bytes, more than"
                          << m_limits.maxFileBytes;
        return false;
    }
    // QIODevice::read(n) reserves n bytes up front: a file reads its own size,
    // a stream piecewise until one byte past the limit tells it is too big.
    QByteArray bytes;
    if (!dev->isSequential()) {
        bytes = dev->read(dev->size() - dev->pos());
    } else {
        while (bytes.size() <= m_limits.maxFileBytes) {
            const QByteArray part = dev->read(kStreamPiece);
            if (part.isEmpty()) break;
            bytes += part;
        }
    }
    if (!m_doc.parse(bytes, m_limits)) return false;
    m_state = State::Ready;
    return true;
}

bool KtVoApngHandler::canRead() const {
    // Before the first read only the signature counts: Qt asks this to confirm
    // a ".apng" name and would hand a refused file to its PNG reader, which
    // shows the first picture of a truncated animation.
    if (m_state == State::Unread) return canRead(device(), false);
    return m_state == State::Ready && m_next < m_doc.frameCount();
}

void KtVoApngHandler::rewind() {
    m_next = 0;
    m_lastDelay = 0;
    m_canvas = QImage();
    m_saved = QImage();
}

bool KtVoApngHandler::renderNext(QImage* out) {
    if (!load() || m_next >= m_doc.frameCount()) return false;
    const int index = m_next;
    const KtVoApngFrame& frame = m_doc.frame(index);

    if (index == 0) {
        m_canvas = QImage(m_doc.canvasSize(), QImage::Format_ARGB32_Premultiplied);
        if (m_canvas.isNull()) {
            qCWarning(lcApng) << "apng: no memory for a canvas of" << m_doc.canvasSize();
            return false;
        }
        m_canvas.fill(Qt::transparent);
    } else {
        // The previous frame's disposal happens now, before this one is drawn.
        const KtVoApngFrame& prev = m_doc.frame(index - 1);
        if (prev.disposeOp == KtVoApngDocument::DisposeBackground) {
            QPainter p(&m_canvas);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(prev.rect, Qt::transparent);
        } else if (prev.disposeOp == KtVoApngDocument::DisposePrevious && !m_saved.isNull()) {
            QPainter p(&m_canvas);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.drawImage(prev.rect.topLeft(), m_saved);
        }
    }
    m_saved =
        frame.disposeOp == KtVoApngDocument::DisposePrevious ? m_canvas.copy(frame.rect) : QImage();

    QImage picture;
    if (!picture.loadFromData(m_doc.framePng(index), "PNG") ||
        picture.size() != frame.rect.size()) {
        qCWarning(lcApng) << "apng: frame" << index << "does not decode as a" << frame.rect.size()
                          << "picture";
        return false;
    }
    picture = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    {
        QPainter p(&m_canvas);
        p.setCompositionMode(frame.blendOp == KtVoApngDocument::BlendOver
                                 ? QPainter::CompositionMode_SourceOver
                                 : QPainter::CompositionMode_Source);
        p.drawImage(frame.rect.topLeft(), picture);
    }
    m_lastDelay = frame.delayMs;
    ++m_next;
    if (out) *out = m_canvas;
    return true;
}

bool KtVoApngHandler::read(QImage* image) {
    if (!image) return false;
    return renderNext(image);
}

bool KtVoApngHandler::jumpToImage(int imageNumber) {
    if (!load() || imageNumber < 0 || imageNumber >= m_doc.frameCount()) return false;
    if (imageNumber == m_next) return true;
    // Frames build on the ones before: start over from the first.
    if (imageNumber < m_next) rewind();
    while (m_next < imageNumber)
        if (!renderNext(nullptr)) return false;
    return true;
}

bool KtVoApngHandler::jumpToNextImage() {
    return jumpToImage(m_next);
}

int KtVoApngHandler::imageCount() const {
    return load() ? m_doc.frameCount() : 0;
}

int KtVoApngHandler::loopCount() const {
    if (!load() || !m_doc.isAnimated()) return 0;
    // The file counts plays, Qt counts repeats after the first; 0 is for ever.
    return m_doc.numPlays() == 0 ? -1 : int(m_doc.numPlays() - 1);
}

int KtVoApngHandler::nextImageDelay() const {
    return m_lastDelay;
}

int KtVoApngHandler::currentImageNumber() const {
    return m_next - 1;
}

QRect KtVoApngHandler::currentImageRect() const {
    return load() ? QRect(QPoint(0, 0), m_doc.canvasSize()) : QRect();
}

bool KtVoApngHandler::supportsOption(ImageOption option) const {
    return option == Size || option == Animation;
}

QVariant KtVoApngHandler::option(ImageOption option) const {
    if (option == Size) return load() ? m_doc.canvasSize() : QSize();
    if (option == Animation) return load() && m_doc.isAnimated();
    return QVariant();
}
