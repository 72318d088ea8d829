#pragma once

#include <QColor>
#include <QWidget>

// A progress ring: an optional outline circle, an arc growing from a start
// angle in either direction, an optional dot at its end and a centre text
// (the percentage or a text of the caller's). Setters store only; the ring's
// geometry follows the next resize, the rest the next repaint. Main thread
// only.
class CRoundProgressBar : public QWidget {
    Q_OBJECT
    Q_PROPERTY(float fValue READ value WRITE setFValue)

public:
    explicit CRoundProgressBar(QWidget* parent = nullptr);
    ~CRoundProgressBar() override;

    // Stores and repaints at once.
    void setFValue(float value);
    float value() const { return m_value; }
    // The smaller becomes the minimum.
    void setRange(float a, float b);
    void setStartAngle(int angle, bool clockwise);
    void setOutlineVisible(bool visible);
    void setDotVisible(bool visible);
    void setShowPercent(bool show);
    void setOutlineWidth(float width);
    void setArcWidth(float width);
    void setDotWidth(float width);
    void setOutlineColor(const QColor& color);
    void setArcColor(const QColor& color);
    void setDotColor(const QColor& color);
    void setTextColor(const QColor& color);
    void setTextPixelSize(int size);
    void setTextWeight(int weight);
    void setText(const QString& text);

    float minimum() const { return m_minimum; }
    float maximum() const { return m_maximum; }
    int ringOffset() const { return m_ringOffset; }
    int ringDiameter() const { return m_ringDiameter; }
    // The centre text as it is drawn.
    QString centreText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int m_startAngle = 90;
    bool m_clockwise = true;
    float m_value = 0;
    float m_maximum = 100;
    float m_minimum = 0;
    int m_ringOffset = 0;
    int m_ringDiameter = 0;
    float m_outlineWidth = 1;
    float m_arcWidth = 1;
    float m_dotWidth = 1;
    QColor m_outlineColor;
    QColor m_arcColor;
    QColor m_dotColor;
    QColor m_textColor;
    bool m_dotVisible = false;
    bool m_showPercent = true;
    bool m_outlineVisible = true;
    int m_textPixelSize = 8;
    int m_textWeight = 50;
    QString m_text;
};
