/*
 * Builds the texts of two about boxes, one for the engine and one for FFmpeg, and shows each in a
 * modal QMessageBox over the given parent.
 */
#include "qtav_about.h"

#include <QMessageBox>
#include <QObject>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavfilter/avfilter.h>
#include <libavformat/avformat.h>
#include <libavutil/avutil.h>
}

namespace QtAV {

namespace {
// FFmpeg packs a library version into one integer, major above bit 16, then minor and micro in a
// byte each: 0x3C1F66 reads as 60.31.102.
QString versionText(unsigned v) {
    return QString("%1.%2.%3").arg(v >> 16).arg((v >> 8) & 0xFF).arg(v & 0xFF);
}
}  // namespace

QString aboutText() {
    return QObject::tr(
        "The client's own playback engine: a QtAV-shaped layer over the FFmpeg media core, "
        "with raster and OpenGL video renderers.");
}

QString aboutFFmpegText() {
    return QObject::tr("FFmpeg %1\nlibavutil %2\nlibavcodec %3\nlibavformat %4\nlibavfilter %5")
        .arg(QString::fromLatin1(av_version_info()), versionText(avutil_version()),
             versionText(avcodec_version()), versionText(avformat_version()),
             versionText(avfilter_version()));
}

void about(QWidget* parent) {
    QMessageBox::about(parent, QObject::tr("About QtAV"), aboutText());
}

void aboutFFmpeg(QWidget* parent) {
    QMessageBox::about(parent, QObject::tr("About FFmpeg"), aboutFFmpegText());
}

}  // namespace QtAV
