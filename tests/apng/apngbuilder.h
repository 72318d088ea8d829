#pragma once

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QVector>

// Test-side PNG chunk tools: split a file into chunks, write chunks back with
// fresh CRCs, and assemble animations from still pictures with chosen
// control fields.
namespace ApngBuild {

struct Chunk {
    QByteArray type;
    QByteArray data;
};

QVector<Chunk> split(const QByteArray& png);
QByteArray join(const QVector<Chunk>& chunks);
QByteArray be32(quint32 v);
void setBe32(QByteArray& data, int at, quint32 v);
quint32 getBe32(const QByteArray& data, int at);

QByteArray stillPng(const QImage& image);

struct Frame {
    QImage picture;  // saved as 8-bit RGBA
    QPoint at;
    quint16 delayNum = 1;
    quint16 delayDen = 10;
    quint8 dispose = 0;
    quint8 blend = 0;
};

// acTL, then per frame fcTL with IDAT (first frame) or fdAT; with
// `hiddenDefault` a plain IDAT picture comes first and is not a frame.
QByteArray animation(const QSize& canvas, const QVector<Frame>& frames, quint32 numPlays,
                     const QImage& hiddenDefault = QImage());

}  // namespace ApngBuild
