#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QPropertyAnimation;
class QPushButton;
class QTimer;

// The small dark hint that slides in above the classroom window's bottom-left
// corner: network quality, failing devices, help, and the question whether an
// answer left open too long is to be ended. One kind at a time.
class CSlideMsgWidget : public QWidget {
    Q_OBJECT

public:
    enum SlideMsgType {
        SLIDE_HIDE = 0,
        SLIDE_NETWORK_POOR = 1,
        SLIDE_NETWORK_FAIR = 2,
        SLIDE_AV_NOT_SEEN = 3,
        SLIDE_DEVICE_ABNORMAL = 4,
        SLIDE_AV_CONNECT_HELP = 5,
        SLIDE_ANSWER_TOO_LONG = 6,
        SLIDE_ORX_ANSWER_TOO_LONG = 7,
    };

    explicit CSlideMsgWidget(QWidget* parent);
    ~CSlideMsgWidget() override;

    void showWidget(int type);
    void updatePosition();
    // The hint's colours are fixed.
    void updateThemeStyle();

    int currentType() const { return m_type; }
    QWidget* backgroundWidget() const { return m_bgWidget; }
    QTimer* hideTimer() const { return m_hideTimer; }
    QPropertyAnimation* slideAnimation() const { return m_slideAnimation; }

signals:
    void sigRefreshClass();
    // No receiver in the classroom: the help button only hides the hint.
    void sigHelp();
    void sigEndORXQuestion();
    void sigGotoViewORXAnswer();

public slots:
    void onHideTimerTimeout();
    void onRefreshClassClicked();
    void onHelpClicked();

private:
    void showNetwork(int type);
    void showDevice(int type);
    void showHelp();
    void showQuestion(int type);
    QPushButton* makeCloseButton(QWidget* panel, const QRect& geometry);
    void onEndNowClicked();
    void onSecondClicked();

    int m_type = SLIDE_HIDE;
    QPointer<QWidget> m_parentWindow;
    QWidget* m_bgWidget = nullptr;
    QLabel* m_networkLabel = nullptr;
    QWidget* m_devicePanel = nullptr;
    QLabel* m_deviceTitleLabel = nullptr;
    QLabel* m_deviceTextLabel = nullptr;
    QPushButton* m_btnRefresh = nullptr;
    QWidget* m_helpPanel = nullptr;
    QWidget* m_questionPanel = nullptr;
    QLabel* m_questionTitleLabel = nullptr;
    QLabel* m_questionTextLabel = nullptr;
    QPushButton* m_btnEndNow = nullptr;
    QPushButton* m_btnSecond = nullptr;
    QPropertyAnimation* m_slideAnimation = nullptr;
    QTimer* m_hideTimer = nullptr;
};
