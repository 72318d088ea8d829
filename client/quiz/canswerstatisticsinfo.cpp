#include "canswerstatisticsinfo.h"

#include "canswerstatisticslistitem.h"
#include "sortindicatorlabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>

CAnswerStatisticsInfo::CAnswerStatisticsInfo(QWidget* parent) : CAnswerResultList(parent) {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("horizontal_header"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 7, 0, 4);
    row->setSpacing(0);
    row->addWidget(headerLabel("header_name", "Name", Qt::AlignCenter, header));
    row->addSpacing(35);
    row->addWidget(headerLabel("header_time", "Time", Qt::AlignCenter, header));
    row->addSpacing(12);
    row->addWidget(headerLabel("header_answer_num", "CNum", Qt::AlignCenter, header));
    row->addSpacing(20);
    m_sortHeader = new CSortIndicatorLabel(header);
    m_sortHeader->setObjectName(QStringLiteral("header_correct_rate"));
    m_sortHeader->setText(tr("CRate"));
    row->addWidget(m_sortHeader);
    row->addSpacing(10);
    QLabel* operation =
        headerLabel("header_operation", "Operation", Qt::AlignLeft | Qt::AlignVCenter, header);
    operation->setMinimumWidth(65);
    row->addWidget(operation);
    build(header, Parts{"statistics_widget", "statistics_tip", "statistics_view", 366, false});

    // Only the next page request carries the new order; nothing is sent here.
    connect(m_sortHeader, &CSortIndicatorLabel::sigAscendOrder, this, [this](bool ascend) {
        setSortType(ascend ? QStringLiteral("CORRECT_RATE_ASC")
                           : QStringLiteral("CORRECT_RATE_DESC"));
    });
}

CAnswerStatisticsInfo::~CAnswerStatisticsInfo() = default;

void CAnswerStatisticsInfo::addStatisticsItem(const StudentAnswerDetail& row) {
    appendRowWidget(new CAnswerStatisticsListItem(row, listView()));
}

void CAnswerStatisticsInfo::setSortType(const QString& sortType) {
    m_sortType = sortType;
}
