#pragma once

#include <QLabel>
#include <QString>

// The document name of a courseware tab, written bottom to top: centred
// along the label's height when it fits, elided at its end when it does not.
class CCourseNameLabel : public QLabel {
    Q_OBJECT

public:
    explicit CCourseNameLabel(QWidget* parent = nullptr);

    // Written by the tab as it is; control characters are drawn as spaces.
    QString m_text;

    // The text as it is drawn along a label `height` px high.
    QString shownText(int height) const;

protected:
    void paintEvent(QPaintEvent* event) override;
};
