#pragma once

#include <QWidget>

class CCommonTextEdit;
class QButtonGroup;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// One rating row of the after-lesson feedback: a title, five stars and the
// word for the chosen score.
class CStarScoreWidget : public QWidget {
    Q_OBJECT

public:
    explicit CStarScoreWidget(QWidget* parent = nullptr);

    void setTypeText(const QString& text);
    void setStarRange(int first, int last);
    int score() const { return m_score; }
    QButtonGroup* starGroup() const { return m_starGroup; }
    QLabel* evaluateLabel() const { return m_evaluateLabel; }

    // The word shown for a score; empty outside 1 to 5.
    static QString evaluateText(int score);

signals:
    void sigStarClicked();

private:
    void createStarButtons();
    void onStarClicked(int id);
    void updateStars(int score);

    QLabel* m_typeLabel = nullptr;
    QLabel* m_evaluateLabel = nullptr;
    QHBoxLayout* m_starLayout = nullptr;
    QButtonGroup* m_starGroup = nullptr;
    int m_firstStar = 0;
    int m_lastStar = 5;
    int m_score = 0;  // 0 until a star is clicked
};

// The white panel of the feedback: five rows, the suggestion box and the
// send button, which stays off until every row is rated and there is text.
class CFeedbackCtentWidget : public QWidget {
    Q_OBJECT

public:
    explicit CFeedbackCtentWidget(QWidget* parent = nullptr);

    CCommonTextEdit* textEdit() const { return m_textEdit; }
    QPushButton* sendButton() const { return m_sendButton; }

signals:
    void sigCloseFeedBack();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateSendButtonState();
    bool allRowsScored() const;
    void onSendClicked();

    QVBoxLayout* m_scoreLayout = nullptr;
    CCommonTextEdit* m_textEdit = nullptr;
    QPushButton* m_sendButton = nullptr;
};

// The after-lesson feedback a student sees when the service asks for it:
// on a dimming mask over the classroom; sending or closing reports
// sigCloseFeedBack once and deletes the dialog.
class CFeedbackWidget : public QWidget {
    Q_OBJECT

public:
    explicit CFeedbackWidget(QWidget* parent = nullptr);

signals:
    void sigCloseFeedBack();

protected:
    void showEvent(QShowEvent* event) override;
};
