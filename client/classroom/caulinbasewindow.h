#pragma once

#include <QMainWindow>
#include <QString>

// Base of the classroom windows. Only the page hand-off is here so far: the
// player windows send their messages to the courseware page through it.
class CAulinBaseWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit CAulinBaseWindow(QWidget* parent = nullptr);
    ~CAulinBaseWindow() override;

signals:
    // Forwarded to the courseware page as method "sendMessageToJs", action
    // eventType, data unchanged.
    void sigSendJsMessageToWebView(const QString& eventType, const QString& data);
};
