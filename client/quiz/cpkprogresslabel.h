#pragma once

#include <QLabel>
#include <QPixmap>

// The PK score bar: a dark rounded bar, the left side's share in a blue
// texture and the rest in a red one, a lightning mark on the split, and the
// clock's trapezoid tab below. It paints everything itself; the label's own
// text is never shown. GUI thread only.
class CPkProgressLabel : public QLabel {
    Q_OBJECT

public:
    CPkProgressLabel(int width, int height, QWidget* parent = nullptr);

    // Height of the bar proper; the clock tab fills the rest.
    int barHeight() const { return m_barHeight; }
    int innerWidth() const { return m_innerWidth; }
    // The left side's share (0.5 when the share is no finite number).
    void setRatio(double ratio);
    double ratio() const { return m_ratio; }
    // Width of the blue part, 5 px at least and 5 px short of the inner width.
    int split() const { return m_split; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_barHeight = 0;
    int m_backgroundAlpha = 80;
    int m_margin = 10;
    int m_innerWidth = 0;
    int m_innerHeight = 0;
    QPixmap m_bluePixmap;
    QPixmap m_redPixmap;
    QPixmap m_lightningPixmap;
    double m_ratio = 0.5;
    int m_split = 0;
};
