#pragma once

#include "cskinpeelerwidget.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

class CHandsAnimationButton;
class CTipsWidget;
class QLabel;
class QMediaPlayer;
class QPushButton;

// The student's tool strip along the bottom of the classroom: eye protection,
// the skin chooser, a read-only mirror of the teacher's class timer, and on
// the right hands up, key-point mark and courseware screenshot. The classroom
// window drives it. Main thread only.
class CStudentToolsWidget : public QWidget {
    Q_OBJECT

public:
    explicit CStudentToolsWidget(QWidget* parent = nullptr);
    ~CStudentToolsWidget() override;

    void updateTheme();
    void updateLessonState();
    // Returns whether the own user is a student (only then the hand shows).
    bool showHandsUp();
    void showHandsDown();
    // The class timer's countdown (hides QObject::startTimer on purpose).
    void startTimer(int seconds);
    void pauseTimer(int seconds);
    void closeTimer();
    void playTimerSound();

    // What the strip shows, for its owner and tests.
    QPushButton* eyeProtectionButton() const { return m_btEyeProtection; }
    QPushButton* skinButton() const { return m_btSkin; }
    QLabel* timerBox() const { return m_timerBox; }
    QLabel* timerIcon() const { return m_timerIcon; }
    QLabel* timerText() const { return m_timerText; }
    QPushButton* handsUpButton() const { return m_btHandsUp; }
    QPushButton* markButton() const { return m_btMark; }
    QPushButton* grabButton() const { return m_btGrab; }
    CHandsAnimationButton* handsDownButton() const { return m_btHandsDown; }
    const QTimer& countdown() const { return m_countdown; }
    int remainSeconds() const { return m_remainSeconds; }
    QMediaPlayer* endPlayer() const { return m_endPlayer; }
    CTipsWidget* tipsWidget() const { return m_tipsWidget; }
    CSkinPeelerWidget* skinPeeler() const { return m_skinPeeler.data(); }

signals:
    void sigGrabCourseware();

public slots:
    void onBtEyeProtectionClicked();
    void onBtSkinClicked();
    void onBtHandsUpClicked();
    void onBtHandsDownClicked();
    void onBtMarkClicked();
    void onAddTagFinished(bool bSuccess, QString msg, QString filePath);
    void onTimerTimeout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPushButton* makeButton(const char* objectName);
    void addLockBadge(QPushButton* button);
    void showAiTip(QPushButton* anchor, QString& text, const QString& fallback);
    void updateTimerColor();
    void closeTips();
    // Where the skin and hands-up buttons show, for a driver that clicks them.
    void logPlaces() const;

    QPushButton* m_btEyeProtection = nullptr;
    QPushButton* m_btSkin = nullptr;
    QLabel* m_timerBox = nullptr;
    QLabel* m_timerIcon = nullptr;
    QLabel* m_timerText = nullptr;
    QPushButton* m_btHandsUp = nullptr;
    QPushButton* m_btMark = nullptr;
    QPushButton* m_btGrab = nullptr;
    CHandsAnimationButton* m_btHandsDown = nullptr;
    QTimer m_countdown;
    int m_remainSeconds = 0;
    QMediaPlayer* m_endPlayer = nullptr;
    CTipsWidget* m_tipsWidget = nullptr;
    QPointer<CSkinPeelerWidget> m_skinPeeler;
};
