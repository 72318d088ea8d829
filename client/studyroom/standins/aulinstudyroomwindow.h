#pragma once

#include "aulinbasewindow.h"

#include <QString>

// Placeholder of the recorded-lesson room window until the study room area
// replaces it: the classroom window base, the upload request the home window
// listens to and the answer tool's two slots. It is the session's main
// window while it lives.
class CAulinStudyRoomWindow : public CAulinBaseWindow {
    Q_OBJECT

public:
    explicit CAulinStudyRoomWindow(QWidget* parent = nullptr);
    ~CAulinStudyRoomWindow() override;

    void lowerToolWindows() override;
    QWidget* getToolParent() override { return this; }

public slots:
    // The answer tool's start and end in the room (connected by name by the
    // answer tool manager); logged until the study room times the question.
    void onAnswerStart();
    void onAnswerEnd();

signals:
    void sigUploadREC(const QString& lessonId, const QString& type, const QString& lessonName);
};
