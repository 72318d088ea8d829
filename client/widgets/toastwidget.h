#pragma once

#include <QWidget>

class QHBoxLayout;
class QLabel;

// A white speech bubble with an arrow on one side (1 top, 2 left, 3 right,
// 4 bottom) and a soft grey shadow, holding a word-wrapped text. The caller
// keeps, places and sizes it; a mouse move over it closes it. Main thread only.
class CToastWidget : public QWidget {
    Q_OBJECT

public:
    explicit CToastWidget(QWidget* parent = nullptr);
    ~CToastWidget() override;

    // Stored only; the offsets and the arrow size count from the next paint,
    // the margin from the next setArrowDirection().
    void setArrowOffset(int x, int y);
    void setArrowSize(int width, int height);
    void setContentMargin(int margin);
    // 0 is ignored; any other direction is kept and lays out the margins.
    void setArrowDirection(int direction);
    void setTextAlignment(Qt::Alignment alignment);
    // Sets the text with the label's signals blocked.
    void setText(const QString& text);

    int arrowOffsetX() const { return m_arrowOffsetX; }
    int arrowOffsetY() const { return m_arrowOffsetY; }
    int arrowDirection() const { return m_arrowDirection; }
    QHBoxLayout* contentLayout() const { return m_layout; }
    QLabel* textLabel() const { return m_textLabel; }

protected:
    void updateContentMargins(int direction);
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QHBoxLayout* m_layout = nullptr;
    int m_arrowOffsetX = 50;
    int m_arrowOffsetY = 50;
    int m_arrowWidth = 15;
    int m_arrowHeight = 10;
    int m_contentMargin = 15;
    int m_arrowDirection = 1;
    QLabel* m_textLabel = nullptr;
};
