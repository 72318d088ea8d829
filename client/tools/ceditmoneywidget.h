#pragma once

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

// The red-packet amount field: a digits-only line edit on the left and the
// currency word "星豆" painted at the right end.
class CEditMoneyWidget : public QWidget {
    Q_OBJECT

public:
    explicit CEditMoneyWidget(QWidget* parent = nullptr);
    ~CEditMoneyWidget() override;

    QLineEdit* lineEdit() const { return m_lineEdit; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QLineEdit> m_lineEdit;
};
