#pragma once

#include <QWidget>

class QLabel;

// A picture and "no answer record" in place of a list without rows. Main
// thread.
class CEmptyRecordTip : public QWidget {
    Q_OBJECT

public:
    explicit CEmptyRecordTip(QWidget* parent = nullptr);
    ~CEmptyRecordTip() override;

    QLabel* imageLabel() const { return m_imageLabel; }
    QLabel* textLabel() const { return m_textLabel; }

private:
    QLabel* m_imageLabel = nullptr;
    QLabel* m_textLabel = nullptr;
};
