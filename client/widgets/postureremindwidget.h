#pragma once

#include <QWidget>

class QPushButton;

// The card that asks a student to sit inside the dashed area of the own video
// before the lesson; it keeps to the right end of the board area.
class CPostureRemindWidget : public QWidget {
    Q_OBJECT

public:
    explicit CPostureRemindWidget(QWidget* parent = nullptr);
    ~CPostureRemindWidget() override;

    QPushButton* iknowButton() const { return m_button; }

signals:
    void sigIknowClicked();

public slots:
    // The main window's global top-left.
    void onMainWindowPosChange(int mainGlobalPosX, int mainGlobalPosY);

private:
    QPushButton* m_button = nullptr;
};
