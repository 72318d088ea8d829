#pragma once

#include "aulinbasewindow.h"

#include <QString>

// Placeholder of the recorded-lesson room window until the study room area
// replaces it: the classroom window base plus the upload request the home
// window listens to. It is the session's main window while it lives.
class CAulinStudyRoomWindow : public CAulinBaseWindow {
    Q_OBJECT

public:
    explicit CAulinStudyRoomWindow(QWidget* parent = nullptr);
    ~CAulinStudyRoomWindow() override;

    void lowerToolWindows() override;
    QWidget* getToolParent() override { return this; }

signals:
    void sigUploadREC(const QString& lessonId, const QString& type, const QString& lessonName);
};
