#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class QLabel;
class QMouseEvent;

// The home window's no-network cover. The kit's CNoNetworkWidget lays out a
// fixed 250 x 270 content the small login page can't hold, so the home window
// keeps this one: the same constructor, text and signals (close, refresh,
// dragged to a new top-left).
class HomeNoNetworkPanel : public QWidget {
    Q_OBJECT

public:
    explicit HomeNoNetworkPanel(QWidget* parent);
    void setText(const QString& text);
    QString text() const;

signals:
    void sigClose();
    void sigRefresh();
    void sigPosChanged(QPoint newTopLeft);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QLabel* m_text = nullptr;
    QPoint m_pressOffset;
};
