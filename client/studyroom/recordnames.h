#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The names of the lesson recordings and of their offset file, shared by the
// live push, the AI-lesson recording and their upload.
namespace RecordNames {

// Local start time of a recording, its file name without the suffix.
constexpr char kTimeFormat[] = "yyyy-MM-dd_hh-mm-ss";
constexpr char kWindowRecordKind[] = "window_record";
constexpr char kAiRecordKind[] = "ai_record";
constexpr char kOffsetFileName[] = "record.ini";
constexpr char kOffsetStartKey[] = "offset_start_time";
constexpr char kOffsetEndKey[] = "offset_end_time";

// <record directory>/<day of `now`>/<kind>/<lesson id>.
QString lessonFolder(const char* kind, int lessonId, const QDateTime& now);

// Makes the folder, at most three tries, logging `failedLog` and the folder
// after each failed one; whether it exists in the end.
bool makeFolder(const QString& folder, const char* failedLog);

// "<time><suffix>" that no file in the folder has yet: a recording on disk
// is never written over, so a second start within the same second moves its
// time on by a second, and the name keeps the time format.
QString freeFileName(const QString& folder, const QDateTime& start, const QString& suffix);

// The start time a recording's name gives (local time); invalid when the
// name does not follow the time format.
QDateTime timeOfName(const QString& fileName);

// The file's birth time where the file system keeps one, else invalid.
QDateTime birthTime(const QString& path);
// Tests stand in for file systems without birth times; null: the real one.
using BirthTimeReader = QDateTime (*)(const QString& path);
void setBirthTimeReaderForTests(BirthTimeReader reader);

// How a push address is logged: scheme, host and path. Its query carries
// signed parameters.
QString loggableUrl(const QString& url);

// The offsets of one recording in its "record.ini".
struct Offsets {
    bool hasStart = false;
    bool hasEnd = false;
    qint64 startOffsetMs = 0;
    qint64 endOffsetMs = 0;
};

// Reads the group `recording` of the offset file. A missing file has no
// offsets; false, with the reason, for a file that cannot be read or is not
// one of ours (control bytes, over-long lines, an offset that is no 64-bit
// number).
bool readOffsets(const QString& iniPath, const QString& recording, Offsets* offsets,
                 QString* why);

// Writes one offset of `recording`; a damaged file is first moved aside
// (to "record.ini.damaged…") so its bytes stay. False, with the reason, when
// the file could not be written.
bool writeOffset(const QString& iniPath, const QString& recording, const char* key,
                 qint64 offsetMs, QString* why);

}  // namespace RecordNames
