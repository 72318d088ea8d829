#pragma once

#include <QWidget>

// Shell of the student's published-answer panel until that panel lands: its
// frame, size and the member the answer tool manager calls, logged
// (StandinCalls); it shows nothing yet. Closing only hides it. Main thread.
class CPublishPanel : public QWidget {
    Q_OBJECT

public:
    explicit CPublishPanel(QWidget* parent = nullptr);
    ~CPublishPanel() override;

    void showQuestion(int questionIndex);
};
