#pragma once

#include <QTextEdit>

class QLabel;

// A multi-line edit that keeps its text within a maximum length, shows
// "length/maximum" in its bottom-right corner and reports when the text
// falls below or reaches a minimum length. Main thread only.
class CCommonTextEdit : public QTextEdit {
    Q_OBJECT

public:
    explicit CCommonTextEdit(QWidget* parent = nullptr);
    ~CCommonTextEdit() override;

    // The counter follows at the next text change or updateCountLabel.
    void setLengthRange(int minLength, int maxLength);
    void setCurrentLength(int length);
    void updateCountLabel();

    int textLength() const { return m_currentLength; }
    int minLength() const { return m_minLength; }
    int maxLength() const { return m_maxLength; }
    QLabel* countLabel() const { return m_countLabel; }

signals:
    // true when the text fell below the minimum, false when it reached it;
    // only on a change of that state.
    void sigStateChanged(bool empty);

private slots:
    void onTextChanged();

private:
    QLabel* m_countLabel = nullptr;
    int m_currentLength = 0;
    int m_minLength = 0;
    int m_maxLength = 50;
    bool m_belowMinimum = true;
};
