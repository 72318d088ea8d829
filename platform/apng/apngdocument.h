#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVector>

// Bounds a file must keep before any of it is decoded: a hostile or broken
// file cannot make the reader allocate or inflate without limit.
struct KtVoApngLimits {
    qint64 maxFileBytes = 64 * 1024 * 1024;
    int maxSide = 4096;
    qint64 maxCanvasPixels = qint64(4096) * 4096;
    int maxFrames = 1024;
    // Sum of all frame areas: bounds the inflate and compositing work.
    qint64 maxTotalFramePixels = qint64(1) << 29;
};

// One animation frame as its control chunk describes it, with its compressed
// image data (IDAT, or fdAT without the sequence number) in file order.
struct KtVoApngFrame {
    QRect rect;
    int delayMs = 0;
    quint8 disposeOp = 0;  // 0 none, 1 background, 2 previous
    quint8 blendOp = 0;    // 0 source, 1 over
    QVector<QByteArray> data;
};

// The chunk layer of an animated PNG: every chunk checked (length, CRC,
// order, sequence numbers, frame rectangles) before a frame is handed out.
// A PNG without an animation control chunk is one frame over the canvas.
class KtVoApngDocument {
public:
    enum DisposeOp : quint8 { DisposeNone = 0, DisposeBackground = 1, DisposePrevious = 2 };
    enum BlendOp : quint8 { BlendSource = 0, BlendOver = 1 };

    // False with errorString() set when the bytes are no sound (A)PNG or
    // break a limit; the document is then empty.
    bool parse(const QByteArray& bytes, const KtVoApngLimits& limits = KtVoApngLimits());

    QString errorString() const { return m_error; }
    QSize canvasSize() const { return m_canvas; }
    bool isAnimated() const { return m_animated; }
    // The file's play count: 0 plays for ever.
    quint32 numPlays() const { return m_numPlays; }
    int frameCount() const { return m_frames.size(); }
    const KtVoApngFrame& frame(int index) const { return m_frames.at(index); }

    // A standalone PNG of one frame (its own size, the file's header and
    // palette chunks, its data as IDAT) for Qt's PNG reader.
    QByteArray framePng(int index) const;

    static bool hasPngSignature(const QByteArray& head);
    // Whether the first bytes of a file hold an animation control chunk
    // before any image data (chunks walked by their lengths, nothing checked).
    static bool announcesAnimation(const QByteArray& head);

private:
    bool fail(const QString& why);

    QString m_error;
    QSize m_canvas;
    bool m_animated = false;
    quint32 m_numPlays = 0;
    QByteArray m_ihdr;                   // IHDR data (13 bytes)
    QVector<QByteArray> m_headerChunks;  // whole chunks between IHDR and the image data
    QVector<KtVoApngFrame> m_frames;
};
