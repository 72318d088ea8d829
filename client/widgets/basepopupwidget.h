#pragma once

#include <QWidget>

// A frameless pop-up with a dark rounded main widget that closes when the
// user clicks elsewhere, without the system's window shadow. Main thread only.
class CBasePopupWidget : public QWidget {
    Q_OBJECT

public:
    explicit CBasePopupWidget(QWidget* parent = nullptr);
    ~CBasePopupWidget() override;

    QWidget* mainWidget() const { return m_mainWidget; }

    // True once any pop-up of the process has taken the shadow off the
    // pop-up window class.
    static bool classShadowRemoved();

protected:
    bool event(QEvent* event) override;

    QWidget* m_mainWidget = nullptr;
};
