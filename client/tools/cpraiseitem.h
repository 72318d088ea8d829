#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// One gift of the praise menu: its picture as a 36 x 36 button and its
// caption under it. Kinds 0-3 are the thumb, the flower, the crown and the
// candy; clicking the picture reports the gift's key.
class CPraiseItem : public QWidget {
    Q_OBJECT

public:
    CPraiseItem(QWidget* parent, int kind);

    void setPraiseType();

    QString giftKey() const { return m_giftKey; }
    QPushButton* giftButton() const { return m_btGift; }
    QLabel* caption() const { return m_caption; }

signals:
    void sigPraise(QString type);

private:
    int m_type = -1;
    QPushButton* m_btGift = nullptr;
    QLabel* m_caption = nullptr;
    QString m_giftKey;
};
