#pragma once

// Event filters that give a playback surface the keys, mouse, drops and
// context menu of a stand-alone player window.
#include <QObject>
#include <QPoint>

class QMenu;
class QWidget;

// Made with the engine as parent and installed on its renderer's widget.
class EventFilter : public QObject {
    Q_OBJECT
public:
    explicit EventFilter(QObject* parent = nullptr);
    ~EventFilter() override;

signals:
    void helpRequested();
    void showNextOSD();

public slots:
    void openLocalFile();
    void openUrl();
    void about();
    void aboutFFmpeg();
    void help();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showMenu(const QPoint& pos);
    QMenu* menu = nullptr;
};

// Installed on one top-level window: left-button dragging and full-screen notices.
class WindowEventFilter : public QObject {
    Q_OBJECT
public:
    explicit WindowEventFilter(QWidget* window);

signals:
    void fullscreenChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* mpWindow;
    QPoint gMousePos;
    QPoint iMousePos;
};
