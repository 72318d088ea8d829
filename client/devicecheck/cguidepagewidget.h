#pragma once

#include <QPoint>
#include <QVector>
#include <QWidget>

// Stand-in of the first-use guide overlay until the guide of the classroom
// tool bar lands: it keeps the points it was made over, logs its calls and
// stays hidden when shown. Starting it still records in the session that the
// guide is not to be shown again, as its callers rely on.
class CGuidePageWidget : public QWidget {
    Q_OBJECT

public:
    // `points` in screen coordinates; sized to its parent.
    CGuidePageWidget(const QVector<QPoint>& points, QWidget* parent);

    void finishGuide();
    void setVisible(bool visible) override;

    const QVector<QPoint>& points() const { return m_points; }

private:
    QVector<QPoint> m_points;
};
