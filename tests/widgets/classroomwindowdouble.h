#pragma once

// Classroom windows for the suites of the areas below the classroom, which
// link only the window base: a concrete base that counts what it is asked
// and answers the features as a recorded-lesson room would (nothing), and a
// window standing for the live one. A binary that links the live window
// itself must not include this.
#include "aulinbasewindow.h"
#include "iclassroomwindow.h"
#include "session/ktvocore.h"

#include <QList>

class TestClassroomWindow : public CAulinBaseWindow, public CInertClassroomWindow {
    Q_OBJECT

public:
    explicit TestClassroomWindow(QWidget* parent = nullptr) : CAulinBaseWindow(parent) {
        resize(1366, 728);
        CKtVoCore::instance()->m_mainWindow = this;
        IClassroomWindow::setCurrent(this, this);
    }
    ~TestClassroomWindow() override {
        if (CKtVoCore::instance()->m_mainWindow == this)
            CKtVoCore::instance()->m_mainWindow = nullptr;
        IClassroomWindow::clearCurrent(this);
    }

    void lowerToolWindows() override { ++lowered; }
    QWidget* getToolParent() override { return this; }

    void showCenterTip(const QString& text) override { centerTips << text; }
    void reportTokenExpired() override { ++tokenExpiredReports; }

    int lowered = 0;
    int tokenExpiredReports = 0;
    QList<QString> centerTips;
};

class CAulinMainWindow : public TestClassroomWindow {
    Q_OBJECT

public:
    explicit CAulinMainWindow(QWidget* parent = nullptr) : TestClassroomWindow(parent) {}

    bool isLiveClassroom() const override { return true; }
    void showChatEmotionPanel(bool show) override { emotionPanelAsks << show; }
    QList<bool> emotionPanelAsks;
};
