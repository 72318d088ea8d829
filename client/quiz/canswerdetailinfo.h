#pragma once

#include "canswerresultlist.h"

// The paged answer list of one question's result page: one row per student
// with the time taken and the options chosen. Main thread.
class CAnswerDetailInfo : public CAnswerResultList {
    Q_OBJECT

public:
    explicit CAnswerDetailInfo(QWidget* parent = nullptr);
    ~CAnswerDetailInfo() override;

    void addDetailItem(const StudentAnswerDetail& row);

protected:
    void addRow(const StudentAnswerDetail& row) override { addDetailItem(row); }
};
