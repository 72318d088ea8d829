#pragma once

#include <QWidget>

class QLabel;

// A picture and one line in place of an exam list without rows: the exam
// setting's papers, the correcting list, the exam records. The property
// "isTrans" picks its background (false: a light veil, true: none); its users
// set it. Main thread.
class CEmptyExamInfoTip : public QWidget {
    Q_OBJECT

public:
    explicit CEmptyExamInfoTip(QWidget* parent = nullptr);
    ~CEmptyExamInfoTip() override;

    void setTipText(const QString& text);

    QLabel* imageLabel() const { return m_imageLabel; }
    QLabel* textLabel() const { return m_textLabel; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* m_textLabel = nullptr;
    QLabel* m_imageLabel = nullptr;
};
