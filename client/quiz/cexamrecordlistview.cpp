/*
 * Builds the exam records table: a fixed header strip above a list widget that holds one row
 * widget per record. Every record passes through shownRecord before its CExamRecordListItem is
 * made, so a row never receives a negative duration. A row's close signal is forwarded as the
 * view's own, which lets the owner connect to the view alone although rows come and go.
 */
#include "cexamrecordlistview.h"

#include "cexamrecordlistitem.h"
#include "examwidgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace {

constexpr const char* kRecordListWhere = "CExamRecordListView";

// The server's record with what a row can show, each mend logged.
ExamRecord shownRecord(ExamRecord record) {
    // The two-string form of arg() fills both places in one pass, so a title that itself contains
    // "%2" is not filled with the id.
    const QString who =
        QStringLiteral("exam \"%1\" (id %2)").arg(record.examTitle, QString::number(record.examId));
    if (record.durationTime < 0) {
        ExamWidgets::warn(kRecordListWhere, QStringLiteral("%1: \"durationTime\" is %2, shown as 0")
                                                .arg(who, QString::number(record.durationTime)));
        record.durationTime = 0;
    }
    // "ON" runs; no status, or any other, has ended.
    if (!record.status.isEmpty() &&
        record.status.compare(QLatin1String("ON"), Qt::CaseInsensitive) != 0)
        ExamWidgets::warn(kRecordListWhere, QStringLiteral("%1: \"status\" \"%2\" is unknown, "
                                                           "shown as ended")
                                                .arg(who, record.status));
    // Only the duration is ever altered: -5 comes out as 0, while an unknown status is logged and
    // passed on as it came. "on" counts as running and gives no warning, since the comparison
    // ignores case.
    return record;
}

}  // namespace

CExamRecordListView::CExamRecordListView(QWidget* parent) : QWidget(parent) {
    setStyleSheet(
        QStringLiteral("QWidget#horizontal_header{background:rgba(0, 0, 0, 0.2);}"
                       "QWidget#horizontal_header QLabel{min-height:22px;max-height:22px;"
                       "background:transparent;font-family:\"Microsoft YaHei\";font-size:14px;"
                       "color:rgba(255, 255, 255, 0.5);}"
                       "QListWidget#record_list{background:transparent;border:none;outline:none;}"
                       "QListWidget#record_list::item{border:none;"
                       "border-bottom:1px solid rgba(255, 255, 255, 0.1);background:transparent;}"
                       "QListWidget#record_list::item:selected,QListWidget#record_list::item:hover{"
                       "background:transparent;}"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("horizontal_header"));
    header->setAttribute(Qt::WA_StyledBackground);
    // As wide as the list below, so that the headings and the rows share the same 540 px.
    header->setFixedSize(540, 40);
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(60, 0, 16, 0);
    row->setSpacing(30);
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    auto add = [&](const char* name, const QString& text, Qt::Alignment align) {
        QLabel* l = ExamWidgets::label(QLatin1String(name), text, header);
        l->setAlignment(align);
        row->addWidget(l, 0, align);
    };
    add("paper_name", tr("Paper Name"), left);
    // Together with the layout's 30 px spacing this leaves 90 px between the first two headings.
    row->addSpacing(60);
    add("paper_type", tr("Paper Type"), left);
    add("exam_progress", tr("Exam Progress"), left);
    add("exam_duration", tr("Exam Duration"), left);
    row->addStretch();
    add("operate_label", tr("Operation"), Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(header);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("record_list"));
    m_list->setFixedSize(540, 280);
    ExamWidgets::setUpList(m_list);
    column->addWidget(m_list);
    column->addStretch();
}

CExamRecordListView::~CExamRecordListView() {
    clearList();
}

// Replaces the table instead of adding to it; an empty list leaves just the header.
void CExamRecordListView::setExamRecords(const QList<ExamRecord>& records) {
    clearList();
    for (const ExamRecord& record : records) addRecordItem(record);
    m_list->update();
}

void CExamRecordListView::clearList() {
    ExamWidgets::clearRows(m_list);
}

void CExamRecordListView::addRecordItem(const ExamRecord& record) {
    // Making the item with the list as its parent appends it at once. It has to be in the list
    // before setItemWidget can attach a row to it.
    auto* item = new QListWidgetItem(m_list);
    // The row widget does not size its item, so the height of 39 px comes from this hint.
    item->setSizeHint(QSize(m_list->width(), 39));
    auto* row = new CExamRecordListItem(shownRecord(record), m_list);
    m_list->setItemWidget(item, row);
    connect(row, &CExamRecordListItem::sigCloseClassroomExam, this,
            &CExamRecordListView::sigCloseClassroomExam, Qt::UniqueConnection);
}

// Rows in list order; an item without a CExamRecordListItem is skipped, so the result can be
// shorter than the list's count.
QList<CExamRecordListItem*> CExamRecordListView::rows() const {
    QList<CExamRecordListItem*> out;
    for (int i = 0; i < m_list->count(); ++i)
        if (auto* row = qobject_cast<CExamRecordListItem*>(m_list->itemWidget(m_list->item(i))))
            out.append(row);
    return out;
}
