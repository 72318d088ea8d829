#pragma once

#include <QButtonGroup>
#include <QWidget>

class QPushButton;

// The capture overlay's small tool bar: cancel (11) and confirm (12).
class CKTScrawlBar : public QWidget {
    Q_OBJECT

public:
    enum Code { Cancel = 11, Confirm = 12 };

    explicit CKTScrawlBar(QWidget* parent = nullptr);

    QPushButton* button(int id) const;

signals:
    void scrawlType(int code);

public slots:
    void onDealScrawlClicked(int id);

private:
    QButtonGroup m_group;
};
