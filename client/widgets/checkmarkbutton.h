#pragma once

#include <QPoint>
#include <QPushButton>

class QLabel;

// A flat checkable button with a check mark in its top right corner, shown
// only while checked (choices between option cards). Main thread only.
class CCheckMarkButton : public QPushButton {
    Q_OBJECT

public:
    explicit CCheckMarkButton(QWidget* parent = nullptr);
    ~CCheckMarkButton() override;

    void setMarkSize(int width, int height);
    // Distance of the mark from the right (x) and top (y) edges.
    void setMarkOffset(const QPoint& offset);
    void setMarkImage(const QString& path, int radius);

    QLabel* markLabel() const { return m_markLabel; }
    QPoint markOffset() const { return m_markOffset; }

protected:
    void checkStateSet() override;
    void nextCheckState() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeMark();

    QLabel* m_markLabel = nullptr;
    QPoint m_markOffset;
};
