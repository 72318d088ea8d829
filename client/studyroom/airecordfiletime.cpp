// The times of an AI-lesson recording in server time, for its upload.
#include "cobspushcontrol.h"
#include "recordnames.h"

#include <QDebug>
#include <QFileInfo>

// Takes the recording's birth time as start, or else the time in its name, or else its
// modification time; the end is the modification time. Offsets read for the file are then added.
// Born at 4000 and modified at 10000 with offsets 500 and 200 gives 4500 and 10200.
bool getAiRecordFileTime(const QString& filePath, const QString& iniPath, qint64& startMs,
                         qint64& endMs) {
    const QFileInfo file(filePath);
    if (!file.isFile()) {
        qWarning() << "==getAiRecordFileTime: no recording at" << filePath;
        return false;
    }
    const qint64 modified = file.lastModified().toMSecsSinceEpoch();
    qint64 start = modified;
    const QDateTime born = RecordNames::birthTime(filePath);
    if (born.isValid()) {
        start = born.toMSecsSinceEpoch();
    } else {
        const QDateTime named = RecordNames::timeOfName(file.fileName());
        if (named.isValid())
            start = named.toMSecsSinceEpoch();
        else
            qWarning() << "==getAiRecordFileTime:" << file.fileName()
                       << "has no birth time and no time in its name; its modification time starts it";
    }
    qint64 end = modified;

    RecordNames::Offsets offsets;
    QString why;
    if (!RecordNames::readOffsets(iniPath, file.fileName(), &offsets, &why)) {
        qWarning().noquote() << "==getAiRecordFileTime:" << why;
        return false;
    }
    // The builtin stores the wrapped sum even when it reports an overflow, so the sums are made in
    // local variables. `startMs` and `endMs` are written only after both succeed and keep the
    // caller's values on each failure.
    if ((offsets.hasStart && __builtin_add_overflow(start, offsets.startOffsetMs, &start)) ||
        (offsets.hasEnd && __builtin_add_overflow(end, offsets.endOffsetMs, &end))) {
        qWarning() << "==getAiRecordFileTime: an offset of" << file.fileName() << "in" << iniPath
                   << "takes the time beyond 64 bits";
        return false;
    }
    startMs = start;
    endMs = end;
    qInfo() << "==getAiRecordFileTime" << startMs << endMs;
    return true;
}
