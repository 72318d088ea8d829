#pragma once

#include <QTimer>
#include <QWidget>

#include <memory>

class CTimerSync;
class QMediaPlayer;
class QPushButton;
class QStackedWidget;
class TimerTool;

// The class timer window: title row, four-digit editor, one page of buttons
// per state, a 1000 ms countdown and the completion sound. Shown as
// CLimitMovePosWidget<CTimerWidget> by CTimerManager; deletes itself when
// closed. With a CTimerSync every user action is also sent to the class.
// Main thread only.
class CTimerWidget : public QWidget {
    Q_OBJECT

public:
    // The page index equals the state.
    enum State { Setting = 0, Paused = 1, Running = 2, Complete = 3 };

    explicit CTimerWidget(QWidget* parent = nullptr);
    ~CTimerWidget() override;

    void setSeconds(int seconds);
    int seconds() const;
    // Takes ownership; a different earlier helper is deleted.
    void setSync(CTimerSync* sync);
    CTimerSync* sync() const { return m_sync.get(); }

    // State changes that send nothing.
    void run();
    void pause();
    void closeWidget();
    // 0 makes the digits editable; 1 to 3 read-only; other values do nothing.
    void setState(int state);
    int state() const { return m_state; }

    TimerTool* timerTool() const { return m_timerTool; }
    QStackedWidget* pages() const { return m_pages; }
    const QTimer& countdown() const { return m_timer; }
    // Made at the first completion.
    QMediaPlayer* player() const { return m_player; }

    // The completion sound; the student bar's mirror plays it too, after
    // registering the bundle that holds it.
    static const char* const kSoundUrl;
    static void initTimerSound();

public slots:
    void onCloseButtonClick();
    void onStartButtonClick();
    void onContinueButtonClick();
    void onPauseButtonClick();
    void onRestartButtonClick();
    void onContinueCancelButtonClick();
    void onPauseCancelButtonClick();
    void onTimerComplete();
    void onTimeOut();
    void onTimerValueChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    QPushButton* button(const char* name, const QString& text, QWidget* page);
    // Both cancel buttons: back to the setting state at the duration.
    void cancel();

    TimerTool* m_timerTool = nullptr;
    QStackedWidget* m_pages = nullptr;
    QTimer m_timer;
    QMediaPlayer* m_player = nullptr;
    std::unique_ptr<CTimerSync> m_sync;
    int m_state = Setting;
};
