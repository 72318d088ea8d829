#pragma once

#include <QWidget>

// Stand-in of the student's tool strip until the teacher tools area replaces
// it: logs each request.
class CStudentToolsWidget : public QWidget {
    Q_OBJECT

public:
    explicit CStudentToolsWidget(QWidget* parent = nullptr);

    void updateLessonState();
    void showHandsUp();
    void showHandsDown();
    // The class timer's countdown (hides QObject::startTimer on purpose).
    void startTimer(int seconds);
    void pauseTimer(int seconds);
    void closeTimer();
    void playTimerSound();
    void updateTheme();

signals:
    void sigGrabCourseware();
};
