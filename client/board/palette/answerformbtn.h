#pragma once

#include "croundbutton.h"

#include <QPointer>
#include <QPushButton>
#include <QString>

// The answer-machine button of the tutor's bar: a push button with a 5 x 5
// #7fff00 dot at (4, 10) that shows only while the button is active.
class AnswerFormBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(bool m_bActive READ isActive WRITE setActive)
    Q_PROPERTY(QString m_strBtnDesc READ btnDesc WRITE setBtnDesc)

public:
    explicit AnswerFormBtn(QWidget* parent = nullptr);

    // Active colours the dot and shows it; inactive hides it as it is.
    void setActive(bool active);
    bool isActive() const { return m_bActive; }
    QString btnDesc() const { return m_strBtnDesc; }
    void setBtnDesc(const QString& text) { m_strBtnDesc = text; }
    CRoundButton* dot() const { return m_dot; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<CRoundButton> m_dot;
    QString m_strBtnDesc;
    bool m_bActive = false;
};
