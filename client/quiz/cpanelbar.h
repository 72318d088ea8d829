#pragma once

#include "quizenums.h"

#include <QString>
#include <QWidget>

// The answer bar: a student's answer panel or published-answer panel folded
// into a 90 x 27 px bar with the panel's tab text; a click (any button) asks
// for that panel again at the question of the text and closes the bar. Made,
// placed and closed by the answer tool manager; closing only hides it. Main
// thread only.
class CPanelBar : public QWidget {
    Q_OBJECT

public:
    explicit CPanelBar(QWidget* parent = nullptr);
    ~CPanelBar() override;

    // Which panel a click brings back; stored when it differs.
    void setPanelState(const PanelType& state);
    // The panel's tab text, its tab mark turned into the bar's.
    void setTitle(const QString& title);

    // For tests.
    const QString& title() const { return m_title; }
    PanelType panelState() const { return m_panelState; }
    // The question of the title's "n/count" part; 0 without one.
    int questionIndex() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void initStyle();

    QString m_title;
    PanelType m_panelState = PanelType::NO_PANEL;
};
