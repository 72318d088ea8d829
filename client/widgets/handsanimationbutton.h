#pragma once

#include <QPushButton>

class QSequentialAnimationGroup;

// The raised-hand button: its theme picture, bouncing twice and resting in a
// 1100 ms cycle until stopped. Main thread only.
class CHandsAnimationButton : public QPushButton {
    Q_OBJECT

public:
    explicit CHandsAnimationButton(QWidget* parent = nullptr);
    ~CHandsAnimationButton() override;

    // The rectangles of the first call stay for the button's life.
    void startAnimation(QRect from, QRect to);
    void stopAnimation();
    bool isAnimating() const { return !m_stopped; }

    // The raised-hand picture of the current theme; owners call it again when
    // the theme changes.
    void updateThemeImage();

    QSequentialAnimationGroup* animationGroup() const { return m_group; }

protected slots:
    void onAnimationGroupFinished();

private:
    bool m_stopped = true;
    QSequentialAnimationGroup* m_group = nullptr;
};
