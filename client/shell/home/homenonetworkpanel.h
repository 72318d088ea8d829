#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class QLabel;
class QMouseEvent;

// The home window's no-network cover until the kit's CNoNetworkWidget lands:
// the same constructor, text and signals (close, refresh, dragged to a new
// top-left), so the window swaps one for the other by name.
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
