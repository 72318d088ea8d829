#pragma once

#include <QObject>
#include <QTimer>

class QPushButton;

// Keeps a button from taking a second click too soon: each click disables it
// until a single-shot timer enables it again, so one interval lets exactly one
// click through. A child of the button it guards; with any other parent it
// stays inert, without one it deletes itself. Main thread.
class CLimitDClickPushButton : public QObject {
    Q_OBJECT

public:
    CLimitDClickPushButton(QObject* parent, int intervalMs);
    ~CLimitDClickPushButton() override;

    // A limiter as the button's child; nothing for null.
    static void install(QObject* button, int intervalMs);

    const QTimer& timer() const { return m_timer; }

public slots:
    void onLimitDClick();
    void onTimeout();

private:
    QPushButton* button() const;

    QTimer m_timer;
};
