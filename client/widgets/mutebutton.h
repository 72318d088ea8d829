#pragma once

#include <QPushButton>

// A push button that tells when the mouse enters and leaves it.
class CMuteButton : public QPushButton {
    Q_OBJECT

public:
    explicit CMuteButton(QWidget* parent = nullptr);
    ~CMuteButton() override;

signals:
    void sigMouseEnter();
    void sigMouseLeave();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
};
