#pragma once

#include "quizenums.h"

#include <QRect>
#include <QString>
#include <QWidget>

class QPushButton;

// What the student's answer panel and published-answer panel share: the
// panel picture drawn in five slices with its tab in the middle, the tab's
// text ("mark n/count", or the kind of a one-question set), the tab that
// folds the panel into the answer bar, and paging through the running
// question's set. Main thread only.
class CQuizTabPanel : public QWidget {
    Q_OBJECT

public:
    ~CQuizTabPanel() override;

    // For tests: the tab's text as last painted or folded, the shown
    // question's number.
    const QString& title() const { return m_title; }
    int currentIndex() const { return m_currentIndex; }

    // Where a press folds the panel: the tab at the top centre, 70 x 30 px.
    QRect tabHandle() const { return QRect((width() - 70) / 2, 10, 70, 30); }

protected:
    // A panel of `size` that folds into a bar of `type`; its tab text's base
    // line `titleLift` px below the middle of the top 30 px.
    CQuizTabPanel(const QSize& size, PanelType type, int titleLift, QWidget* parent);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    // 0 while no question runs, else the number of questions.
    int questionCount() const;
    bool canGoPrev() const;
    bool canGoNext() const;
    // Shows question `index` of the running set.
    virtual void refreshQuestion(int index) = 0;
    // The previous and next buttons' rules, the buttons `size` px.
    static QString pageButtonStyle(const QSize& size);

    QString m_title;
    // Flat glyph buttons, disabled at first; the panel lays them out.
    QPushButton* m_prevButton = nullptr;
    QPushButton* m_nextButton = nullptr;
    int m_currentIndex = 1;

private:
    // Shows the question `step` pages on, when the set has it, at once.
    void turnPage(int step);
    // Rebuilds the tab's text; true for the multiple kind's.
    bool updateTitle();
    void drawBackground(QPainter& painter) const;

    PanelType m_type;
    int m_titleLift;
};
