#pragma once

#include <QList>
#include <QSize>
#include <QWidget>

class QLabel;

// A row of small bars that light up in proportion to an audio level.
class CVolumeWidget : public QWidget {
    Q_OBJECT

public:
    explicit CVolumeWidget(QWidget* parent = nullptr);
    ~CVolumeWidget() override;

    // For bars built afterwards.
    void setBarSize(int width, int height);
    // Builds the bars; a second call replaces the first call's bars.
    void setBarCount(int count);

    const QList<QLabel*>& bars() const { return m_bars; }

public slots:
    // Lights level x count / 255 bars from the left (level 0 to 255).
    void onUpdateVolume(int level);

private:
    QList<QLabel*> m_bars;
    QSize m_barSize{6, 10};
    int m_barCount = 10;
};
