#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

// The blue speech bubble of the first-use guide pages: an arrow on one side
// (1 top, 2 left, 3 right, 4 bottom), a white text and a white pill button.
class CGuideTipMessage : public QWidget {
    Q_OBJECT

public:
    explicit CGuideTipMessage(QWidget* parent = nullptr);
    ~CGuideTipMessage() override;

    void setTipText(const QString& text);
    void setButtonText(const QString& text);
    void setArrowOffset(int x, int y);
    void setArrowSize(int width, int height);
    void setContentMargin(int margin);
    void setArrowDirection(int direction);

    int arrowDirection() const { return m_arrowDirection; }
    QLabel* tipLabel() const { return m_tipLabel; }
    QPushButton* tipButton() const { return m_tipButton; }
    QVBoxLayout* contentLayout() const { return m_layout; }

signals:
    void sigTipButtonClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateContentMargins(int direction);

    QVBoxLayout* m_layout = nullptr;
    QLabel* m_tipLabel = nullptr;
    QPushButton* m_tipButton = nullptr;
    int m_arrowOffsetX = 50;
    int m_arrowOffsetY = 50;
    int m_contentMargin = 10;
    int m_arrowWidth = 12;
    int m_arrowHeight = 12;
    int m_arrowDirection = 3;
};
