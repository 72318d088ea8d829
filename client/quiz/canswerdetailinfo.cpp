/*
 * Supplies the header captions and the row type for a list whose remaining work lies in
 * CAnswerResultList. The constructor fills the header first and then hands it to build() with the
 * names of its parts.
 */
#include "canswerdetailinfo.h"

#include "canswerdetaillistitem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>

CAnswerDetailInfo::CAnswerDetailInfo(QWidget* parent) : CAnswerResultList(parent) {
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("horizontal_header"));
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(20, 7, 0, 4);
    row->setSpacing(0);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    row->addWidget(headerLabel("header_name", "Name", Qt::AlignLeft | Qt::AlignCenter, header));
    // The gaps of 35 and 25 px are repeated between the labels of CAnswerDetailListItem, so change
    // both together or the captions drift from their columns.
    row->addSpacing(35);
    row->addWidget(headerLabel("header_time", "Time", left, header));
    row->addSpacing(25);
    row->addWidget(headerLabel("header_answer", "Answers", left, header));
    row->addSpacing(25);
    QLabel* operation = headerLabel("header_operation", "Operation", left, header);
    operation->setMinimumWidth(60);
    row->addWidget(operation);
    build(header, Parts{"detail_widget", "detail_tip", "answer_detail_view", 340, true});
}

CAnswerDetailInfo::~CAnswerDetailInfo() = default;

void CAnswerDetailInfo::addDetailItem(const StudentAnswerDetail& row) {
    appendRowWidget(new CAnswerDetailListItem(row, listView()));
}
