#pragma once

#include "aulinwindows.h"

#include <QString>

// Placeholder of the recorded-lesson room window until the study room area
// replaces it: the classroom base placeholder plus the upload request the
// home window listens to.
class CAulinStudyRoomWindow : public CAulinBaseWindow {
    Q_OBJECT

public:
    explicit CAulinStudyRoomWindow(QWidget* parent = nullptr);

signals:
    void sigUploadREC(const QString& lessonId, const QString& type, const QString& lessonName);
};
