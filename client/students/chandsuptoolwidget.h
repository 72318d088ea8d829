#pragma once

#include <QPushButton>
#include <QWidget>

class CHandsAnimationButton;
class QLabel;

// The round button of the hands-up tool: the hand, the count shown as
// "n/n" and a pulsing hand while any hand is up.
class CHandsupPushButton : public QPushButton {
    Q_OBJECT

public:
    explicit CHandsupPushButton(QWidget* parent = nullptr);

    QLabel* iconLabel() const { return icon_label; }
    QLabel* textLabel() const { return text_label; }
    CHandsAnimationButton* handsButton() const { return m_hands; }

public slots:
    void startHands();
    void stopHands();
    void updateHandsUpCount(int handsUpCount, int handsSum);

private:
    QLabel* icon_label = nullptr;
    QLabel* text_label = nullptr;
    CHandsAnimationButton* m_hands = nullptr;
};

// The classroom's 48 x 48 hands-up tool near its bottom right: disabled
// while no hand is up, opens the hands-up list when clicked.
class CHandsupToolWidget : public QWidget {
    Q_OBJECT

public:
    explicit CHandsupToolWidget(QWidget* parent = nullptr);

    void setHandsUpCount(int handsUpCount, int handsSum);
    int getHandsUpCount() const { return m_handsUpCount; }
    // The last sum given; the classroom passes it on when it lowers hands.
    int totalCount() const { return m_handsSum; }
    CHandsupPushButton* pushButton() const { return m_button; }

public slots:
    void onMainWindowPosChange(int mainGlobalPosX, int mainGlobalPosY);

signals:
    void sigHandsupClicked();

protected:
    void showEvent(QShowEvent* event) override;

private:
    CHandsupPushButton* m_button = nullptr;
    int m_handsUpCount = 0;
    int m_handsSum = 0;
};
