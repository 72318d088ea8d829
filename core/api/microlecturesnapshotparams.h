#pragma once

#include "ktvocore_global.h"
#include "records/studyroomrecords.h"

#include <QString>
#include <QVector>

// Parameters of the micro-lecture snapshot request.
struct KTVOCORE_EXPORT MicroLectureSnapshotParams {
    MicroLectureSnapshotParams();
    MicroLectureSnapshotParams(const QString& version, int lessonId,
                               const QVector<MicroLecture>& lectures);

    // The request body as compact JSON text, stamped with the current time.
    // Of each lecture only its video id is sent.
    QString toJson() const;

    QString version;
    int lessonId = 0;
    QVector<MicroLecture> lectures;
};
