#pragma once

#include <QWidget>

class CCommonSlider;
class QLabel;

// A speaker picture, a slider from 0 to 100 and the volume number in a row.
class CSpeakerSlider : public QWidget {
    Q_OBJECT

public:
    explicit CSpeakerSlider(QWidget* parent = nullptr);
    ~CSpeakerSlider() override;

    // Shows the volume without emitting volumeChanged.
    void setVolume(int volume);
    void hideIcon();
    void setSliderMinimumWidth(int width);

    CCommonSlider* slider() const { return m_voiceSlider; }
    QLabel* volumeLabel() const { return m_volumeLabel; }
    QLabel* iconLabel() const { return m_iconLabel; }

signals:
    void volumeChanged(int volume);

private:
    QLabel* m_iconLabel = nullptr;
    CCommonSlider* m_voiceSlider = nullptr;
    QLabel* m_volumeLabel = nullptr;
};
