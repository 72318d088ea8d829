#pragma once

#include <QString>
#include <QWidget>

// Stand-in of one student's head in the student list: the list's hidden
// child named after the user. The classroom's praise flights end on its
// pulse slots, which log the call until the students area draws the head.
class CStudentHeadItem : public QWidget {
    Q_OBJECT

public:
    explicit CStudentHeadItem(const QString& userId, QWidget* parent = nullptr);

public slots:
    void onHeadIconAnimation();
    void onPraiseIconAnimation();
};
