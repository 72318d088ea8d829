#pragma once

#include <QWidget>

class QLabel;

// The rounded notice laid over the self-study room's paper list while its
// exam runs: no new paper can be set then. Main thread.
class CExamProgressTip : public QWidget {
    Q_OBJECT

public:
    explicit CExamProgressTip(QWidget* parent = nullptr);
    ~CExamProgressTip() override;

    QLabel* tipLabel() const { return m_tipLabel; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_tipLabel = nullptr;
};
