#pragma once

#include <QObject>

// Stand-in of the screenshot tool's manager until the board and screenshot
// area replaces it: the signals the classroom connects and slots that log.
class CScreenShotManager : public QObject {
    Q_OBJECT

public:
    static CScreenShotManager* instance();

public slots:
    void onwindowMinToImageToolHide();
    void onWindowMaxToImageToolShow();
    void onImageToolHide();

signals:
    void sigScreenshotMin();
    void sigScreenshotMax();

private:
    CScreenShotManager() = default;
};
