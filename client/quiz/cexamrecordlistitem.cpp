/*
 * Lays out one exam record as a row and opens that exam when its button is clicked. The row keeps
 * a copy of the record, from which the click takes the exam id. Opening works through signals
 * alone: one names the exam to view, and after the shared onReOpen flag is set, two more announce
 * the closing and the status change.
 */
#include "cexamrecordlistitem.h"

#include "core/csocketcontrol.h"
#include "elidedlabel.h"
#include "examwidgets.h"
#include "session/ktvocore.h"
#include "toastmessage.h"
#include "uifeatures.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

CExamRecordListItem::CExamRecordListItem(const ExamRecord& record, QWidget* parent)
    : QWidget(parent), m_record(record) {
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(39);
    setStyleSheet(QStringLiteral(
        "CExamRecordListItem{background:transparent;}"
        "QLabel#paper_name{min-width:190px;max-width:190px;min-height:22px;max-height:22px;"
        "background:transparent;color:rgba(255, 255, 255, 0.6);}"
        "QLabel#paper_type,QLabel#exam_progress,QLabel#exam_duration{min-width:75px;"
        "max-width:75px;background:transparent;font-family:\"Microsoft YaHei\";font-size:14px;"
        "color:rgba(255, 255, 255, 0.6);}"
        "QLabel#exam_progress[isEnd=\"false\"]{color:#02BB00;}"
        "QPushButton#view_button{min-width:40px;max-width:40px;min-height:22px;max-height:22px;"
        "border:none;background:transparent;font-family:\"Microsoft YaHei\";font-size:14px;"
        "color:#1D91FC;}"));

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(5);

    m_paperName = new CElidedLabel(this);
    m_paperName->setObjectName(QStringLiteral("paper_name"));
    m_paperName->setFont(QFont(QStringLiteral("Microsoft YaHei"), 14));
    m_paperName->setAlignment(Qt::AlignCenter);
    m_paperName->setText(record.examTitle);
    row->addWidget(m_paperName, 0, Qt::AlignLeft);

    m_paperType = ExamWidgets::label(QStringLiteral("paper_type"), record.examTypeName, this);
    m_paperType->setAlignment(Qt::AlignCenter);
    row->addWidget(m_paperType);

    // The case of the letters does not matter, so "on" counts as running too. Any other status, an
    // empty one included, is shown as ended.
    const bool running = record.status.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
    m_examProgress = ExamWidgets::label(QStringLiteral("exam_progress"),
                                        running ? tr("ExamOn") : tr("ExamEnd"), this);
    m_examProgress->setAlignment(Qt::AlignCenter);
    // The style sheet turns the text green where isEnd is "false"; an ended exam keeps the grey it
    // shares with the neighbouring columns.
    ExamWidgets::setSelector(m_examProgress, "isEnd", !running);
    row->addWidget(m_examProgress);
    row->addSpacing(10);

    // The stored duration is divided by 60 for display, so 5400 reads "90min".
    m_examDuration = ExamWidgets::label(QStringLiteral("exam_duration"),
                                        tr("%1min").arg(record.durationTime / 60), this);
    m_examDuration->setAlignment(Qt::AlignCenter);
    row->addWidget(m_examDuration);
    row->addStretch();

    m_viewButton = ExamWidgets::flatButton(QStringLiteral("view_button"), tr("View"), this);
    row->addWidget(m_viewButton, 0, Qt::AlignRight);
    connect(m_viewButton, &QPushButton::clicked, this, &CExamRecordListItem::onViewClicked);
}

CExamRecordListItem::~CExamRecordListItem() = default;

void CExamRecordListItem::onViewClicked() {
    const int examId = m_record.examId;
    // An id of -1 stands for no usable exam: the user gets a failure toast, and neither the
    // signals nor the flag below are touched.
    if (examId == -1) {
        ExamWidgets::toast(tr("invalid exam id.[%1]").arg(examId), CToastMessage::FAILURE);
        return;
    }
    emit Uifeatures::instance()->sigViewExamInfo(QString::number(examId));
    // Set ahead of the two signals that follow, so that slots they call directly already see the
    // flag as true.
    CKtVoCore::instance()->m_classroomExam.onReOpen = true;
    emit sigCloseClassroomExam();
    emit CSocketControl::instance()->sigClassroomExamStatusChanged();
}
