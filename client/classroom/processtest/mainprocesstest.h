#pragma once

#include "pkshowinfo.h"

#include <QObject>
#include <QString>

class CAulinMainWindow;

// The developer test hook of the client's test mode: numbered cases fill the
// classroom window with made-up users, groups, lesson states, tips and
// players, without a server. Lives as a child of its window; main thread.
// Its fixed test data are local: addresses come from the "login" test keys of
// the program settings and are never an outside host by default.
class CMainProcessTest : public QObject {
    Q_OBJECT

public:
    explicit CMainProcessTest(CAulinMainWindow* mainWindow);
    ~CMainProcessTest() override;

    // Cases 0 to 19; other numbers do nothing.
    void runCase(int number);

    static constexpr int kCaseCount = 20;

private:
    void showBeautyPanel();
    void showStudentTiles();
    void stepLessonState();
    void showCover();
    void fillGroups();
    void showVoiceUsers();
    void simulateRecordedLesson();
    void readRecordFileTime();
    void toggleAiRecord();
    void showTips();
    void openTestVideo();
    void cycleStars();
    void openClassTimer();
    void queryTeacherProperties();
    void setHandsUp();
    void praiseUsers();
    void loadTestCourseware();
    void showPkProgress();
    void openDeviceCheck();
    void runPlayerTest();

    CAulinMainWindow* m_mainWindow = nullptr;
};
