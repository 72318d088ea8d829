#pragma once

#include "records/devicerecords.h"

#include <QMainWindow>
#include <QString>

// Placeholders of the classroom windows until the classroom windows area
// replaces them: the members the shell reaches, nothing more. A classroom
// window registers itself as the session's main window while it lives. The
// recorded-lesson room's placeholder derives from the base in the study room
// area.
class CAulinBaseWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit CAulinBaseWindow(QWidget* parent = nullptr);
    ~CAulinBaseWindow() override;

    // Parent of the classroom's tool windows.
    QWidget* getToolParent() { return this; }
    void lowerToolWindows();
    // Called by the controller once the window exists.
    virtual void initHook();

signals:
    void sigQuitClassroom(bool quitApp, bool lessonEnded, bool logout);
    // Forwarded to the courseware page as method "sendMessageToJs", action
    // eventType, data unchanged (the player windows send through it).
    void sigSendJsMessageToWebView(const QString& eventType, const QString& data);
};

class CAulinMainWindow : public CAulinBaseWindow {
    Q_OBJECT

public:
    explicit CAulinMainWindow(QWidget* parent = nullptr);

signals:
    void sigReLogin();

public slots:
    void onConfirmQuitClassroom();
    void onBtDeviceClicked();
    void onSetWorkOrderChatVisible(bool visible, WorkOrderChatInfo info);
};
