#pragma once

#include "apngdocument.h"

#include <QImage>
#include <QImageIOHandler>

// Reads an (A)PNG from its device frame by frame: each frame goes through
// Qt's own PNG reader, then onto a canvas under the frame's dispose and
// blend operations. The whole file is read (within the limits) on first use.
class KtVoApngHandler : public QImageIOHandler {
public:
    explicit KtVoApngHandler(const KtVoApngLimits& limits = KtVoApngLimits());

    bool canRead() const override;
    bool read(QImage* image) override;
    bool jumpToImage(int imageNumber) override;
    bool jumpToNextImage() override;
    int imageCount() const override;
    int loopCount() const override;
    int nextImageDelay() const override;
    int currentImageNumber() const override;
    QRect currentImageRect() const override;
    bool supportsOption(ImageOption option) const override;
    QVariant option(ImageOption option) const override;

    // Whether the device holds a PNG (any, or only one with an animation
    // control chunk before its image data), without moving the device.
    static bool canRead(QIODevice* device, bool animatedOnly);

private:
    enum class State { Unread, Ready, Failed };

    bool load() const;
    bool renderNext(QImage* out);
    void rewind();

    KtVoApngLimits m_limits;
    mutable State m_state = State::Unread;
    mutable KtVoApngDocument m_doc;
    int m_next = 0;  // frame the next read produces
    int m_lastDelay = 0;
    QImage m_canvas;
    QImage m_saved;  // area under the last frame, for "previous" disposal
};
