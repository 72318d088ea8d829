#pragma once

#include "ccoursenamelabel.h"

#include <QPointer>
#include <QPushButton>
#include <QString>

// A courseware tab of the classroom: a 35 x 170 vertical tab with the
// document's name written bottom to top and a close glyph that shows while
// the pointer is over it. A click of the close glyph reports sigClose with
// the tab's id; a click elsewhere is the tab's own clicked().
class CCoursewareBtn : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(bool m_bActiveFlag READ activeFlag WRITE setActiveFlag)
    Q_PROPERTY(QString m_strDocName READ docName WRITE setDocName)
    Q_PROPERTY(QString m_strId READ id WRITE setId)

public:
    explicit CCoursewareBtn(QWidget* parent = nullptr);

    // The tab of the document shown now: the lighter style.
    void setActiveFlag(bool active);
    bool activeFlag() const { return m_bActiveFlag; }
    // Shown on the name label and as the tool tip.
    void setDocName(const QString& name);
    QString docName() const { return m_strDocName; }
    void setId(const QString& id) { m_strId = id; }
    QString id() const { return m_strId; }

    QPushButton* closeButton() const { return m_closeButton; }
    CCourseNameLabel* nameLabel() const { return m_nameLabel; }

    static QString activeSheet();
    static QString inactiveSheet();

signals:
    void sigClose(QString id);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initUI();

    bool m_bActiveFlag = false;
    QString m_strDocName;
    QString m_strId;
    QPointer<QPushButton> m_closeButton;
    QPointer<CCourseNameLabel> m_nameLabel;
};
