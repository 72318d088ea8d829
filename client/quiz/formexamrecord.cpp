/*
 * Stacks a tip and a list view in one area and shows one of them at a time. A list with rows goes
 * to the view and brings it to the front, while an empty one only brings up the tip. The view's
 * close signal is passed on as the page's own.
 */
#include "formexamrecord.h"

#include "cemptyexaminfotip.h"
#include "cexamrecordlistview.h"
#include "examwidgets.h"

#include <QStackedLayout>
#include <QVBoxLayout>

FormExamRecord::FormExamRecord(QWidget* parent) : QWidget(parent) {
    setStyleSheet(QStringLiteral("FormExamRecord{background:transparent;}"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 0);
    column->setSpacing(0);
    m_stack = new QStackedLayout();
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    m_emptyTip = new CEmptyExamInfoTip(this);
    m_emptyTip->setObjectName(QStringLiteral("empty_record_tip"));
    m_emptyTip->setTipText(tr("No exam records for this class"));
    ExamWidgets::setSelector(m_emptyTip, "isTrans", true);
    m_listView = new CExamRecordListView(this);
    m_listView->setObjectName(QStringLiteral("exam_record_list_view"));
    m_stack->addWidget(m_emptyTip);
    m_stack->addWidget(m_listView);
    // A stacked layout shows the first widget added to it, here the tip, so without this line the
    // page would say there are no records before any list has arrived.
    m_stack->setCurrentWidget(m_listView);
    column->addLayout(m_stack);
    connect(m_listView, &CExamRecordListView::sigCloseClassroomExam, this,
            &FormExamRecord::sigCloseClassroomExam);
}

FormExamRecord::~FormExamRecord() = default;

void FormExamRecord::setExamRecords(const QList<ExamRecord>& records) {
    if (records.isEmpty()) {
        m_stack->setCurrentWidget(m_emptyTip);
        return;
    }
    m_listView->setExamRecords(records);
    m_stack->setCurrentWidget(m_listView);
}

QWidget* FormExamRecord::shownPage() const {
    return m_stack->currentWidget();
}
