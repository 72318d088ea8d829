#pragma once

// Lesson recordings on disk, as the recording windows leave them for the
// upload: <record dir>/<day>/<kind>/<lesson>/<start time>.flv.
#include <QDir>
#include <QFile>
#include <QString>

namespace KtVoTest {

// The kind folder of an upload type ("replay", "ai", "studyRoom").
inline QString recordKindFolder(const QString& type) {
    if (type == QLatin1String("ai")) return QStringLiteral("ai_record");
    if (type == QLatin1String("studyRoom")) return QStringLiteral("studyroom_record");
    return QStringLiteral("window_record");
}

// Writes one recording of `bytes` bytes (sparse beyond its first byte); its path.
inline QString makeLessonRecording(const QString& recordDir, const QString& lessonId,
                                   const QString& type, const QString& day = "2023-05-01",
                                   const QString& name = "2023-05-01_10-00-00.flv",
                                   qint64 bytes = 1) {
    const QString folder = recordDir + '/' + day + '/' + recordKindFolder(type) + '/' + lessonId;
    QDir().mkpath(folder);
    QFile file(folder + '/' + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return QString();
    file.write("r", 1);
    if (bytes > 1) file.resize(bytes);
    return file.fileName();
}

}  // namespace KtVoTest
