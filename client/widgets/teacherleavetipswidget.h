#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

// The blue pill with one white line shown at the top of the classroom while
// the teacher is away or just came back. Its owner places it.
class CTeacherLeaveTipsWidget : public QWidget {
    Q_OBJECT

public:
    explicit CTeacherLeaveTipsWidget(QWidget* parent = nullptr);
    ~CTeacherLeaveTipsWidget() override;

    void setText(const QString& text);
    // Deletes the pill 3000 ms from now; the timer goes with the pill.
    void hideLater();

    QLabel* textLabel() const { return m_textLabel; }

public slots:
    void onMainWindowPosChange(int mainGlobalPosX, int mainGlobalPosY);

private:
    QLabel* m_textLabel = nullptr;
    QPointer<QWidget> m_parent;
};
