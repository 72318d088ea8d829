#pragma once

#include <QList>
#include <QWidget>

class QLabel;

// The network-delay indicator of the title bar: "网络延时: <n>ms" and four
// signal bars coloured by the delay; "无网络" freezes it until the network is
// back.
class CLastmileDelayWidget : public QWidget {
    Q_OBJECT

public:
    explicit CLastmileDelayWidget(QWidget* parent = nullptr);
    ~CLastmileDelayWidget() override;

    void setNetworkAvailable(bool available);
    void applyThemeColor();

    // 4 up to 10 ms, 3 up to 30, 2 up to 100, 1 above.
    static int levelForDelay(int delayMs);

    int level() const { return m_level; }
    bool isNetworkAvailable() const { return m_networkAvailable; }
    QLabel* delayLabel() const { return m_delayLabel; }
    const QList<QLabel*>& bars() const { return m_bars; }

public slots:
    void onLastmileDelay(int lastmileDelay);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setLevel(int level);
    void adjustWidth();

    bool m_networkAvailable = true;
    int m_level = 0;
    QLabel* m_delayLabel = nullptr;
    QList<QLabel*> m_bars;
};
