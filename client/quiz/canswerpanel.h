#pragma once

#include <QWidget>

// Shell of the student's answer panel until that panel lands: its frame,
// size and the members the answer tool manager calls, each logged
// (StandinCalls); it shows nothing yet. Closing deletes it. Main thread.
class CAnswerPanel : public QWidget {
    Q_OBJECT

public:
    explicit CAnswerPanel(QWidget* parent = nullptr);
    ~CAnswerPanel() override;

    void showQuestion(int questionIndex);
    void saveDraft();
};
