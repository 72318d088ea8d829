#pragma once

#include "records/ktuserinfo.h"
#include "records/quizrecords.h"

#include <QMargins>
#include <QWidget>

class CElidedLabel;
class QHBoxLayout;
class QLabel;
class QPushButton;

// What the rows of the two result lists share: the student's stage and voice
// buttons (or the AI-lesson tutor's placeholder), their clicks on the
// classroom's stage control, and following the student's state from the
// request hub. A row keeps the copy of its student's record it was made
// with; out-of-range numbers in it are logged and shown clamped. Main thread.
class CAnswerListRow : public QWidget {
    Q_OBJECT

public:
    ~CAnswerListRow() override;

    // The longest time a row shows, 99:59:59.
    static constexpr int kLongestDuration = 359999;

    const StudentAnswerDetail& detail() const { return m_detail; }
    QPushButton* stepButton() const { return m_stepButton; }
    QPushButton* micButton() const { return m_micButton; }
    QLabel* placeholderLabel() const { return m_placeholder; }

public slots:
    // Takes the state of the row's own student only (ids compared in any case).
    void onUpdateUserInfo(const KtUserInfo& user);
    void updateStepButton(const KtUserInfo& user);
    void updateMicButton(const KtUserInfo& user);

protected:
    // `withTotals`: the row shows the answered count and the correct rate.
    CAnswerListRow(const StudentAnswerDetail& detail, bool withTotals, QWidget* parent);

    // Called from the subclass's constructor, so the texts take its
    // translation context: the name and time labels, and the operation box
    // with the buttons and the placeholder text.
    CElidedLabel* makeNameLabel();
    QLabel* makeLabel(const char* objectName, const QString& text);
    QWidget* makeOperationBox(const QMargins& margins, const QString& placeholder);
    QString translated(const char* source) const;
    // A gap between two columns that gives way before the columns do when
    // the list is narrower than the row's parts (the answer list is).
    static void addGap(QHBoxLayout* layout, int width);
    // The rules both rows' style sheets share.
    static QString sharedStyle(int buttonWidth);

    StudentAnswerDetail m_detail;

private:
    void onStepClicked();
    void onMicClicked();
    void repolish(QWidget* w);

    QPushButton* m_stepButton = nullptr;
    QPushButton* m_micButton = nullptr;
    QLabel* m_placeholder = nullptr;
};
