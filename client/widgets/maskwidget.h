#pragma once

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QWidget>

// The dimming window under a dialog or message box: a uniform fill over the
// classroom main window (or another host) that shows, hides, moves and closes
// with its content widget. Main thread only.
class CMaskWidget : public QWidget {
    Q_OBJECT

public:
    // `option` is the mask option callers pass along; no look depends on it.
    explicit CMaskWidget(QWidget* parent = nullptr, int option = 0);
    ~CMaskWidget() override;

    // Follows `content`: shows and hides with it, places itself again when it
    // moves, and closes (queued) when it is destroyed. Null is ignored.
    void setContentWidget(QWidget* content);
    // Ignored for an invalid colour.
    void setMaskColor(const QColor& color, double opacity);
    // A fixed rectangle (global) to cover; taken at once while visible, and
    // with the host's shadow inset from the next placement on.
    void setMaskGeometry(const QRect& rect);
    void updateMaskGeometry();

    QWidget* contentWidget() const { return m_contentWidget; }
    QColor maskColor() const { return m_maskColor; }
    // The window covered: the classroom window, else the parent, else the
    // active window.
    QWidget* hostWidget() const;
    QRect maskGeometry() const { return m_maskGeometry; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QPointer<QWidget> m_contentWidget;
    QColor m_maskColor = QColor(0, 0, 0, 255);
    QRect m_maskGeometry;
};
