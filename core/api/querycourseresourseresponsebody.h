#pragma once

// The parsed answer of the course-resource request; private to the service API.
#include "records/coursewarerecords.h"

#include <QJsonValue>
#include <QList>
#include <QString>

struct QueryCourseResourseResponseBody {
    // Reads the response's data; the handouts depend on the own role and the
    // lesson progress, read from the session.
    static QueryCourseResourseResponseBody fromData(const QJsonValue& data);

    QList<CourseWareForTeacher> documents;
    CourseWareForTeacher beforeClassDoc;
    CourseWareForTeacher afterClassDoc;
    QList<CourseWareVideo> videos;
    OrxInfo orxInfo;
    int classType = 0;
    QString orxUrl;
};
