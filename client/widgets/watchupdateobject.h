#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// On screens with a device pixel ratio above 1, repaints one watched widget
// whenever a widget it filters is pressed, released, entered, left, loses
// focus or is resized. It never consumes an event. Main thread only.
class CWatchUpdateObject : public QObject {
    Q_OBJECT

public:
    CWatchUpdateObject(QWidget* watched, QObject* parent);
    ~CWatchUpdateObject() override;

    // Filters `widget` when the watched widget still exists and its device
    // pixel ratio is above 1; the ratio is read once, here.
    void watch(QWidget* widget);
    // Kept for callers that list widgets; does nothing.
    void addWidget(QWidget* widget);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_watchedWidget;
};
