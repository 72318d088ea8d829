#pragma once

#include <QPushButton>
#include <QString>

// Stand-in of a courseware button beside the board until the board and
// screenshot area replaces it: a push button with a close part; a click of
// the close part reports sigClose, a click elsewhere the button's clicked().
class CCoursewareBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QString m_strDocName MEMBER m_strDocName)
    Q_PROPERTY(QString m_strId MEMBER m_strId)
    Q_PROPERTY(bool m_bActiveFlag READ activeFlag WRITE setActiveFlag)

public:
    explicit CCoursewareBtn(QWidget* parent = nullptr);

    void setActiveFlag(bool active);
    bool activeFlag() const { return m_bActiveFlag; }
    QPushButton* closeButton() const { return m_closeButton; }

    QString m_strDocName;
    QString m_strId;

signals:
    void sigClose(QString id);

private:
    bool m_bActiveFlag = false;
    QPushButton* m_closeButton = nullptr;
};
