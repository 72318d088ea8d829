#pragma once

// Classroom windows for the suites of the areas below the classroom, which
// link only the window base: a concrete base that counts what it is asked,
// and a window under the live window's class name, the name those areas ask
// for. A binary that links the live window itself must not include this.
#include "aulinbasewindow.h"
#include "session/ktvocore.h"

class TestClassroomWindow : public CAulinBaseWindow {
    Q_OBJECT

public:
    explicit TestClassroomWindow(QWidget* parent = nullptr) : CAulinBaseWindow(parent) {
        resize(1366, 728);
        CKtVoCore::instance()->m_mainWindow = this;
    }
    ~TestClassroomWindow() override {
        if (CKtVoCore::instance()->m_mainWindow == this)
            CKtVoCore::instance()->m_mainWindow = nullptr;
    }

    void lowerToolWindows() override { ++lowered; }
    QWidget* getToolParent() override { return this; }

    int lowered = 0;
};

class CAulinMainWindow : public TestClassroomWindow {
    Q_OBJECT

public:
    explicit CAulinMainWindow(QWidget* parent = nullptr) : TestClassroomWindow(parent) {}

    // The emotion items ask for this by name.
    Q_INVOKABLE void showChatEmotionPanel(bool show) { emotionPanelAsks << show; }
    QList<bool> emotionPanelAsks;
};
