#pragma once

#include <QWidget>

// Stand-in of the hands-up tool until the students area replaces it: keeps
// its counts.
class CHandsupToolWidget : public QWidget {
    Q_OBJECT

public:
    explicit CHandsupToolWidget(QWidget* parent = nullptr);

    int getHandsUpCount() const { return m_raised; }
    int totalCount() const { return m_total; }
    void setHandsUpCount(int raised, int total);

public slots:
    void onMainWindowPosChange(int x, int y);

signals:
    void sigHandsupClicked();

private:
    int m_raised = 0;
    int m_total = 0;
};
