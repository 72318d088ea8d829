#pragma once

#include "canswerresultlist.h"

#include <QString>

class CSortIndicatorLabel;

// The paged student list of a quiz's total result page: time taken,
// questions answered and correct rate per student. Its correct-rate header
// picks the sort type of the owner's next page requests. Main thread.
class CAnswerStatisticsInfo : public CAnswerResultList {
    Q_OBJECT

public:
    explicit CAnswerStatisticsInfo(QWidget* parent = nullptr);
    ~CAnswerStatisticsInfo() override;

    void addStatisticsItem(const StudentAnswerDetail& row);
    // "DURATION" until the header picks "CORRECT_RATE_ASC" or "_DESC".
    void setSortType(const QString& sortType);
    QString sortType() const { return m_sortType; }

    CSortIndicatorLabel* sortHeader() const { return m_sortHeader; }

protected:
    void addRow(const StudentAnswerDetail& row) override { addStatisticsItem(row); }

private:
    CSortIndicatorLabel* m_sortHeader = nullptr;
    QString m_sortType = QStringLiteral("DURATION");
};
