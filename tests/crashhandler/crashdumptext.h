#pragma once

#include "ktvotest.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QMap>
#include <QRegularExpression>
#include <QString>

// What the crash handler tests read out of a dump and out of ELF files.
namespace CrashDumpText {

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Module path -> build id ("-" when none was recorded), from "build_ids:".
inline QMap<QString, QString> buildIds(const QByteArray& dump) {
    QMap<QString, QString> ids;
    const int from = dump.indexOf("\nbuild_ids:\n");
    if (from < 0) return ids;
    for (const QByteArray& line : dump.mid(from + 12).split('\n')) {
        if (!line.startsWith("  ")) break;
        const QList<QByteArray> parts = line.mid(2).split(' ');
        if (parts.size() == 3) ids.insert(QString::fromUtf8(parts[2]), QString::fromUtf8(parts[1]));
    }
    return ids;
}

// The file's own build id, as binutils reads it.
inline QString readelfBuildId(const QString& path) {
    const auto run = KtVoTest::runProgram("readelf", {"-n", path});
    return QRegularExpression("Build ID: ([0-9a-f]+)")
        .match(QString::fromUtf8(run.out))
        .captured(1);
}

}  // namespace CrashDumpText
