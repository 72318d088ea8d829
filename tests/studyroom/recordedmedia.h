#pragma once

// What a recording holds, as the ffmpeg programs read it: codecs, picture
// size and duration (ffprobe), and how many different pictures it shows.
#include "ktvotest.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

namespace RecordedMedia {

struct Probe {
    bool read = false;
    QString video;  // codec names, empty when the stream is missing
    QString audio;
    int width = 0;
    int height = 0;
    double seconds = -1;
    QString error;
};

inline Probe probe(const QString& file) {
    Probe p;
    const KtVoTest::ChildResult r = KtVoTest::runProgram(
        QStringLiteral("/usr/bin/ffprobe"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
         QStringLiteral("stream=codec_type,codec_name,width,height:format=duration"),
         QStringLiteral("-of"), QStringLiteral("json"), file});
    p.error = QString::fromUtf8(r.err);
    if (!r.finished || r.exitCode != 0) return p;
    const QJsonObject root = QJsonDocument::fromJson(r.out).object();
    for (const QJsonValue& v : root.value(QStringLiteral("streams")).toArray()) {
        const QJsonObject s = v.toObject();
        const QString type = s.value(QStringLiteral("codec_type")).toString();
        if (type == QLatin1String("video")) {
            p.video = s.value(QStringLiteral("codec_name")).toString();
            p.width = s.value(QStringLiteral("width")).toInt();
            p.height = s.value(QStringLiteral("height")).toInt();
        } else if (type == QLatin1String("audio")) {
            p.audio = s.value(QStringLiteral("codec_name")).toString();
        }
    }
    bool number = false;
    p.seconds = root.value(QStringLiteral("format"))
                    .toObject()
                    .value(QStringLiteral("duration"))
                    .toString()
                    .toDouble(&number);
    if (!number) p.seconds = -1;
    p.read = true;
    return p;
}

// Different decoded pictures of the first video stream (by their MD5).
inline int distinctPictures(const QString& file) {
    const KtVoTest::ChildResult r = KtVoTest::runProgram(
        QStringLiteral("/usr/bin/ffmpeg"),
        {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), file,
         QStringLiteral("-map"), QStringLiteral("0:v:0"), QStringLiteral("-f"),
         QStringLiteral("framemd5"), QStringLiteral("-")});
    QSet<QByteArray> sums;
    for (const QByteArray& line : r.out.split('\n')) {
        if (line.isEmpty() || line.startsWith('#')) continue;
        sums.insert(line.split(',').last().trimmed());
    }
    return sums.size();
}

}  // namespace RecordedMedia
