#pragma once

#include <QPoint>
#include <QTimer>
#include <QWidget>

class QLabel;

// The dark label window that tells the user about a praise: shown at an
// offset from an edge of a reference window for 3000 ms, then it closes and
// deletes itself. It hides while its parent window is hidden or minimised.
class CPraiseMessageTip : public QWidget {
    Q_OBJECT

public:
    explicit CPraiseMessageTip(QWidget* parent = nullptr);
    ~CPraiseMessageTip() override;

    // `parent` is also the reference window; without one the screen is.
    static void showTip(const QString& text, QWidget* parent, Qt::Alignment alignment,
                        const QPoint& offset);

    // Where the tip goes for the stored reference, alignment and offset.
    void updatePosition();

    QLabel* textLabel() const { return m_textLabel; }
    QTimer* countTimer() { return &m_countTimer; }

public slots:
    void onCountTimerTimeout();

private:
    QWidget* m_bgWidget = nullptr;
    QLabel* m_textLabel = nullptr;
    QTimer m_countTimer;
    QWidget* m_target = nullptr;
    QPoint m_offset;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignTop;
};
