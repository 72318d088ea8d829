#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// The notes a student confirms before applying to join the group room,
// inside a mask over the classroom window. It does not close itself: the
// classroom closes it after either button.
class ApplyConfirmMessage : public QWidget {
    Q_OBJECT

public:
    explicit ApplyConfirmMessage(QWidget* parent = nullptr);
    ~ApplyConfirmMessage() override;

    QLabel* contentLabel() const { return m_contentLabel; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* applyButton() const { return m_applyButton; }

signals:
    void sigApplyConfirmed(bool confirmed);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QLabel* m_headLabel = nullptr;
    QWidget* m_contentWidget = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_contentLabel = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_applyButton = nullptr;
};
