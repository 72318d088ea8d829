#pragma once

#include <QObject>

class QPushButton;
class QTimer;

// Keeps a button from taking a second click too soon: each click disables it
// until a single-shot timer enables it again. Owned by the button.
class CLimitDClickPushButton : public QObject {
    Q_OBJECT

public:
    // Does nothing for a null button.
    static void install(QPushButton* button, int ms);

private:
    CLimitDClickPushButton(QPushButton* button, int ms);
    void onClicked();

    QPushButton* m_button;
    QTimer* m_timer;
};
