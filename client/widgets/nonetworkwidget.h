#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;
class QPushButton;

// The white no-network panel with a picture, a text, "刷新重试" and a close
// glyph. A drag by its top band is reported; its owner moves it.
class CNoNetworkWidget : public QWidget {
    Q_OBJECT

public:
    explicit CNoNetworkWidget(QWidget* parent = nullptr);
    ~CNoNetworkWidget() override;

    void setText(const QString& text);

    QLabel* textLabel() const { return m_textLabel; }
    QPushButton* closeButton() const { return m_closeButton; }
    QPushButton* refreshButton() const { return m_refreshButton; }
    bool isDragging() const { return m_dragging; }

signals:
    void sigClose();
    void sigRefresh();
    void sigPosChanged(QPoint pos);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPoint m_pressOffset{0, -1};  // y -1: no press yet
    int m_dragBand = 40;
    bool m_dragging = false;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_refreshButton = nullptr;
    QLabel* m_textLabel = nullptr;
};
