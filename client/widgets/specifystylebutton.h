#pragma once

#include <QPushButton>

// A push button that can look and behave inactive (dimmed, forbidden cursor,
// deaf to clicks) while staying enabled, so that its tool tip and hover still
// work. Main thread only.
class CSpecifyStyleButton : public QPushButton {
    Q_OBJECT

public:
    explicit CSpecifyStyleButton(QWidget* parent = nullptr);
    ~CSpecifyStyleButton() override;

    void setActive(bool active);
    void setInactive(bool inactive);
    bool isActive() const { return m_active; }

protected:
    bool hitButton(const QPoint& pos) const override;

private:
    void applyLook();

    bool m_active = true;
};
