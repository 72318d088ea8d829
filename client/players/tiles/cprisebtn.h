#pragma once

#include <QPointer>
#include <QPushButton>

// A student tile's praise counter: a transparent button that draws the count
// beside a thumb icon ("99+" from 100 on). Main thread only.
class CPriseBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(int priseCnt READ priseCnt WRITE setPriseCnt)

public:
    CPriseBtn(QWidget* parent, int count);

    int priseCnt() const { return m_priseCnt; }
    void setPriseCnt(int count);

    // The text drawn for a count.
    static QString countText(int count);
    QPushButton* icon() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_priseCnt = 0;
    QPointer<QPushButton> m_icon;
};
