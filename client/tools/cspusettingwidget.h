#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class CSwitchButton;

// The goods setting popup the tool panel opens: the goods window's switch,
// the goods count and the reset. Closing only hides it. Main thread only.
class CSpuSettingWidget : public QWidget {
    Q_OBJECT

public:
    static constexpr int kWidth = 228;
    static constexpr int kHeight = 148;

    explicit CSpuSettingWidget(QWidget* parent = nullptr);
    ~CSpuSettingWidget() override;

    // Sets the switch without a signal.
    void setSwitchChecked(bool checked);
    void updateSpuCount();

    CSwitchButton* switchButton() const { return m_switch; }
    QLabel* countLabel() const { return m_numberLabel; }
    QPushButton* resetButton() const { return m_resetButton; }

signals:
    // Every close, before it hides: the tool panel goes with it.
    void sigClosed();

public slots:
    void onBtSpuSettingClicked(bool checked);
    void onBtReSettingClicked();

protected:
    void initUI();
    void initStyleSheet();
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    CSwitchButton* m_switch = nullptr;
    QLabel* m_numberLabel = nullptr;
    QPushButton* m_resetButton = nullptr;
};
