#pragma once

#include <QLabel>

// A dark rounded one-line notice inside a window, centred in it or just above
// a rectangle, closed and deleted after a time. Fire and forget. Main thread
// only.
class CToastLabel : public QLabel {
public:
    CToastLabel(const QString& text, QWidget* parent);

    // Without a window the active window is taken; with none nothing shows.
    static void showToast(const QString& text, QWidget* window, int msec,
                          const QString& objectName = QString());
    // Centred horizontally, its bottom on the top edge of `rect` (window
    // coordinates).
    static void showToastAboveRect(const QString& text, QWidget* window, const QRect& rect,
                                   int msec, const QString& objectName = QString());

private:
    static CToastLabel* create(const QString& text, QWidget*& window, const QString& objectName);
    void start(const QPoint& pos, int msec);
};
