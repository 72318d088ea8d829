#include "canswerstatisticslistitem.h"

#include "elidedlabel.h"
#include "shellutils.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

const char* const kStatisticsRowStyle =
    "CAnswerStatisticsListItem{min-height:22px;background:transparent;}"
    "QLabel#name_label{min-width:85px;max-width:85px;}"
    "QLabel#answer_time{min-width:50px;max-width:60px;}"
    "QLabel#answer_num{min-width:45px;}"
    "QLabel#correct_rate{min-width:60px;}"
    "QWidget#operate_widget{min-width:65px;}";

}  // namespace

CAnswerStatisticsListItem::CAnswerStatisticsListItem(const StudentAnswerDetail& detail,
                                                     QWidget* parent)
    : CAnswerListRow(detail, true, parent) {
    setStyleSheet(sharedStyle(33) + QLatin1String(kStatisticsRowStyle));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(0);

    m_nameLabel = makeNameLabel();
    m_timeLabel = makeLabel("answer_time", formatSeconds(m_detail.answer.duration));
    m_countLabel = makeLabel("answer_num", QString::number(m_detail.answer.submitQuestionCount));
    m_rateLabel =
        makeLabel("correct_rate", QStringLiteral("%1%").arg(m_detail.answer.individualCorrectRate));

    layout->addWidget(m_nameLabel);
    addGap(layout, 8);
    layout->addWidget(m_timeLabel);
    addGap(layout, 3);
    layout->addWidget(m_countLabel);
    addGap(layout, 2);
    layout->addWidget(m_rateLabel);
    addGap(layout, 10);
    layout->addWidget(makeOperationBox(QMargins(0, 0, 10, 0), QStringLiteral("/")));
}

CAnswerStatisticsListItem::~CAnswerStatisticsListItem() = default;
