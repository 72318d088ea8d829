#pragma once

// Pictures made at test time for the size checks of pictures from outside:
// a real PNG of many pixels in a few kilobytes (one bit a pixel), one in
// colour, and one whose header claims a size with nothing behind it.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QtEndian>

namespace KtVoTest {

// The PNG file of a picture.
inline QByteArray pngOf(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A whole PNG of w x h, every pixel black, one bit each.
inline QByteArray monoPng(int w, int h) {
    QImage image(w, h, QImage::Format_Mono);
    image.fill(0);
    return pngOf(image);
}

// A whole PNG of w x h in one colour, 32 bits a pixel.
inline QByteArray colourPng(int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return pngOf(image);
}

// A PNG whose header says w x h (8-bit RGBA) and whose data is a 1 x 1
// picture's: only a decoder that trusts the header goes far with it.
inline QByteArray claimedPng(quint32 w, quint32 h) {
    QByteArray png = monoPng(1, 1);
    // The header chunk sits at byte 8: length, "IHDR", 13 bytes, CRC.
    char* ihdr = png.data() + 12;
    qToBigEndian(w, ihdr + 4);
    qToBigEndian(h, ihdr + 8);
    ihdr[12] = 8;  // bit depth
    ihdr[13] = 6;  // RGBA
    quint32 crc = 0xFFFFFFFFu;
    for (int i = 0; i < 17; ++i) {
        crc ^= uchar(ihdr[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    qToBigEndian(crc ^ 0xFFFFFFFFu, ihdr + 17);
    return png;
}

}  // namespace KtVoTest
