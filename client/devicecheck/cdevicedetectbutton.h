#pragma once

#include <QPushButton>
#include <QString>

class QLabel;

// One check of the device check window's left column: an icon glyph, the
// check's name and a small result picture; restyles itself whenever its
// checked state changes (red when checked).
class CDeviceDetectButton : public QPushButton {
    Q_OBJECT

public:
    explicit CDeviceDetectButton(QWidget* parent = nullptr);
    ~CDeviceDetectButton() override;

    // Corners of 20 px instead of 4 px.
    void setRoundStyle(bool bRound);
    void setTexts(const QString& glyph, const QString& name);
    // An empty path hides the picture.
    void setResultIcon(const QString& path);

protected:
    void checkStateSet() override;
    void nextCheckState() override;

private:
    void updateStyle();

    friend struct DeviceDetectWidgetTestAccess;

    QLabel* m_resultLabel = nullptr;
    QLabel* m_iconLabel = nullptr;
    QLabel* m_textLabel = nullptr;
    bool m_bRound = false;
    QString m_resultIcon;
};
