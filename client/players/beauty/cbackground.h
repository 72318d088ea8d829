#pragma once

#include <QString>
#include <QWidget>

class CBackGroundBt;
class CSwitchButton;
class QHBoxLayout;
class QVBoxLayout;

// The virtual background page of the beauty panel: rows of three entries led
// by the none entry, and the switch of the low-performance mode. Built from
// the beauty library's record each time the panel opens.
class CBackGround : public QWidget {
    Q_OBJECT

public:
    explicit CBackGround(QWidget* parent = nullptr);
    ~CBackGround() override;

    CBackGroundBt* currentButton() const { return m_currentButton; }
    CBackGroundBt* noneButton() const { return m_noneButton; }
    CSwitchButton* lowPerformanceSwitch() const { return m_lowPerformanceSwitch; }

private slots:
    void onBackgroundClicked(const QString& name, const QString& path);
    void onNoneClicked();
    void onModeToggled(bool on);

private:
    void fillGrid();
    QHBoxLayout* newRow();
    void setCurrentButton(CBackGroundBt* button);

    QVBoxLayout* m_gridLayout = nullptr;
    CBackGroundBt* m_currentButton = nullptr;
    CSwitchButton* m_lowPerformanceSwitch = nullptr;
    CBackGroundBt* m_noneButton = nullptr;
};
