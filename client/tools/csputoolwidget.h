#pragma once

#include <QPixmap>
#include <QWidget>

class QSequentialAnimationGroup;
class QPropertyAnimation;

// The floating goods button on the courseware area's left edge: a pulsing
// goods picture; a left press toggles the goods box. Main thread only.
class CSpuToolWidget : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal animationScale READ animationScale WRITE setAnimationScale)

public:
    static constexpr int kWidth = 63;
    static constexpr int kHeight = 56;

    explicit CSpuToolWidget(QWidget* parent = nullptr);
    ~CSpuToolWidget() override;

    qreal animationScale() const { return m_animationScale; }
    void setAnimationScale(qreal scale);
    // The pulse, built once: read by tests through setCurrentTime.
    QSequentialAnimationGroup* pulse() const { return m_pulse; }

signals:
    void sigSpuToolClicked();

public slots:
    void onSpuToolClicked();

protected:
    void startScalePulse();
    QPropertyAnimation* createScaleAnimation(qreal start, qreal end);
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    QPixmap m_picture;
    qreal m_animationScale = 1.0;
    QSequentialAnimationGroup* m_pulse = nullptr;
};
