#pragma once

#include "arrowwidget.h"

#include <QPointer>

class QLabel;

// The white bubble that says "点击准备上课" and points into the lower right
// corner of the prepare-class button; it follows the button when it moves.
class CPrepareClassArrowWidget : public CArrowWidget {
    Q_OBJECT

public:
    explicit CPrepareClassArrowWidget(QWidget* parent = nullptr);
    ~CPrepareClassArrowWidget() override;

    void setTargetWidget(QObject* target);
    void showNearTarget();

    QObject* targetWidget() const { return m_target; }
    QLabel* textLabel() const { return m_textLabel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QObject> m_target;
    QLabel* m_textLabel = nullptr;
    QLabel* m_markLabel = nullptr;
};
