#pragma once

#include <QWidget>

// The transparent posture guide over the student's own video; clicks go
// through to the video below.
class CPostureWidget : public QWidget {
    Q_OBJECT

public:
    explicit CPostureWidget(QWidget* parent = nullptr);
    ~CPostureWidget() override;

public slots:
    // The main window's global top-left.
    void onMainWindowPosChange(int mainGlobalPosX, int mainGlobalPosY);
};
