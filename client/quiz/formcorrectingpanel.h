#pragma once

#include "records/examrecords.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class CCorrectingDataListItem;
class CElidedLabel;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// One student's answers to a fill-in-blank question, a row per blank. Built
// from the session's current student: a corrected student, or any student of
// a published question, is only viewed ("Back"); otherwise each blank is
// judged and "Corrected" sends the judgements. Both back buttons ask for the
// question's basic info again, whose arrival closes the panel. Main thread.
class FormCorrectingPanel : public QWidget {
    Q_OBJECT

public:
    explicit FormCorrectingPanel(QWidget* parent = nullptr);
    ~FormCorrectingPanel() override;

    // Appends a row per answer, in order; nothing for null or an empty list.
    void setAnswerList(const QList<ExamAnswerInfo>* answers);
    // The judgements in row order (empty for a row not judged); returns how
    // many rows are judged.
    int collectResults(QStringList& results) const;

    QLabel* rightNum() const { return m_rightNum; }
    QLabel* wrongNum() const { return m_wrongNum; }
    QLabel* partRightNum() const { return m_partRightNum; }
    CElidedLabel* nameLabel() const { return m_nameLabel; }
    QPushButton* backGlyphButton() const { return m_backGlyph; }
    QPushButton* correctedButton() const { return m_correctedButton; }
    QPushButton* backButton() const { return m_backButton; }
    QScrollArea* answerArea() const { return m_answerArea; }
    QList<CCorrectingDataListItem*> rows() const;

public slots:
    void onRightToggled(bool checked);
    void onWrongToggled(bool checked);
    void onHalfRightToggled(bool checked);
    void onCorrectedClicked();
    void onBackClicked();

private:
    void addAnswerItem(int index, const ExamAnswerInfo& answer);
    // A count label moved by one, and the judgement reported.
    static void stepCount(QLabel* label, bool checked, const char* eventId);

    QLabel* m_rightNum = nullptr;
    QLabel* m_wrongNum = nullptr;
    QLabel* m_partRightNum = nullptr;
    QScrollArea* m_answerArea = nullptr;
    QVBoxLayout* m_answerLayout = nullptr;
    CElidedLabel* m_nameLabel = nullptr;
    QPushButton* m_backGlyph = nullptr;
    QPushButton* m_correctedButton = nullptr;
    QPushButton* m_backButton = nullptr;
};
