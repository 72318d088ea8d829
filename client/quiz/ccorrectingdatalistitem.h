#pragma once

#include <QString>
#include <QWidget>

class CCommonLabel;
class QButtonGroup;
class QLabel;
class QPushButton;
class QTextEdit;

// One blank of a student's answers in the correcting panel: the answer, the
// keys and either the three judge buttons (correcting) or the stored result's
// mark (viewing), as the session's question and student say. Main thread.
class CCorrectingDataListItem : public QWidget {
    Q_OBJECT

public:
    // `index` counts from 0; the row shows it from 1.
    explicit CCorrectingDataListItem(int index, QWidget* parent = nullptr);
    ~CCorrectingDataListItem() override;

    // The student's answer, rich text when it looks like it; its document
    // loads no file or address (only data: pictures draw).
    void setAnswer(const QString& answer);
    // The keys without their paragraph tags, as plain text.
    void setRightAnswer(const QString& rightAnswer);
    void setCorrectionResult(const QString& result);
    // "right", "wrong" or "partRight" for the checked judge button, else empty.
    QString correctionResult() const;

    QTextEdit* answerText() const { return m_answerText; }
    CCommonLabel* keysLabel() const { return m_keysLabel; }
    QWidget* judgeBox() const { return m_judgeBox; }
    QButtonGroup* judgeGroup() const { return m_group; }
    QPushButton* rightButton() const { return m_rightButton; }
    QPushButton* wrongButton() const { return m_wrongButton; }
    QPushButton* partRightButton() const { return m_partRightButton; }
    QLabel* rightMark() const { return m_rightLabel; }
    QLabel* wrongMark() const { return m_wrongLabel; }
    QLabel* partRightMark() const { return m_partRightLabel; }
    QLabel* notCorrectLabel() const { return m_notCorrectLabel; }

signals:
    void sigCorrectRight(bool checked);
    void sigCorrectError(bool checked);
    void sigCorrectHalfRight(bool checked);

private:
    void initCorrectWidget();

    int m_index;
    QTextEdit* m_answerText = nullptr;
    CCommonLabel* m_keysLabel = nullptr;
    QWidget* m_judgeBox = nullptr;
    QButtonGroup* m_group = nullptr;
    QPushButton* m_rightButton = nullptr;
    QPushButton* m_wrongButton = nullptr;
    QPushButton* m_partRightButton = nullptr;
    QLabel* m_rightLabel = nullptr;
    QLabel* m_wrongLabel = nullptr;
    QLabel* m_partRightLabel = nullptr;
    QLabel* m_notCorrectLabel = nullptr;
};
