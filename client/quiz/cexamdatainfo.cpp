/*
 * Shows one page of students as CExamDataListItem rows between a fixed header and a page bar. A
 * reply enters through setCorrectInfo, which empties the list, works out the page count, keeps the
 * current page within it and adds the rows. Numbers that a row cannot show are bounded on a copy
 * and logged before the row widget is built. A page button moves the counter first, and
 * requestPage then sends that number with ids read from CKtVoCore. The page position lives in the
 * page bar alone, with no second copy here.
 */
#include "cexamdatainfo.h"

#include "cexamdatalistitem.h"
#include "core/csocketcontrol.h"
#include "cstudentpagebar.h"
#include "examwidgets.h"
#include "session/ktvocore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <climits>

namespace {

constexpr const char* kExamDataWhere = "CExamDataInfo";
// The longest time a row shows, 99:59:59.
constexpr int kLongestTimeCost = 359999;

// A field of a row within what it can show, the mend logged.
void boundRowField(const ExamCorrectingData& row, const char* field, int& value, int low,
                   int high) {
    // The value is a field of the row passed beside it, so it is overwritten only after the
    // message has been built, and the log shows the number as received.
    const int shown = qBound(low, value, high);
    if (shown == value) return;
    // One call to arg fills all four places in a single pass, so a user name that contains
    // something like "%2" is printed as it is and not expanded.
    ExamWidgets::warn(kExamDataWhere, QStringLiteral("row of \"%1\": \"%2\" is %3, shown as %4")
                                          .arg(row.userId.isEmpty() ? row.userName : row.userId,
                                               QLatin1String(field), QString::number(value),
                                               QString::number(shown)));
    value = shown;
}

// Works on its own copy, so the caller's record keeps the received numbers. A timeCost of -5
// becomes 0 and 400000 becomes 359999. The counts have INT_MAX as their upper bound, so only
// negative ones change.
ExamCorrectingData shownCorrectingRow(ExamCorrectingData row) {
    boundRowField(row, "timeCost", row.timeCost, 0, kLongestTimeCost);
    boundRowField(row, "rightCount", row.rightCount, 0, INT_MAX);
    boundRowField(row, "wrongCount", row.wrongCount, 0, INT_MAX);
    boundRowField(row, "partRightCount", row.partRightCount, 0, INT_MAX);
    return row;
}

}  // namespace

CExamDataInfo::CExamDataInfo(QWidget* parent) : QWidget(parent) {
    setStyleSheet(QStringLiteral(
        "CExamDataInfo{background:transparent;}"
        "QWidget#horizontal_header{min-width:390px;max-width:390px;min-height:28px;"
        "max-height:28px;background:rgba(0, 0, 0, 0.2);}"
        "QWidget#horizontal_header QLabel{background:transparent;"
        "font-family:\"Microsoft YaHei\";font-size:12px;color:rgba(255, 255, 255, 0.5);}"
        "QListWidget#exam_data_view{background:transparent;border:none;outline:none;}"
        "QListWidget#exam_data_view::item{border:none;"
        "border-bottom:1px solid rgba(255, 255, 255, 0.1);background:transparent;}"
        "QListWidget#exam_data_view::item:selected,QListWidget#exam_data_view::item:hover{"
        "background:transparent;}"));
    setMinimumWidth(390);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("horizontal_header"));
    header->setAttribute(Qt::WA_StyledBackground);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(25, 7, 10, 4);
    headerRow->setSpacing(0);
    // Adds one caption to the header row. It holds the constructor's locals by reference, so it
    // must not outlive the constructor.
    const auto caption = [&](const char* name, const QString& text, Qt::Alignment align) {
        QLabel* l = ExamWidgets::label(QLatin1String(name), text, header);
        l->setAlignment(align);
        headerRow->addWidget(l);
    };
    caption("header_name", tr("Name"), Qt::AlignCenter);
    headerRow->addSpacing(40);
    caption("header_time", tr("Time"), Qt::AlignLeft | Qt::AlignVCenter);
    headerRow->addSpacing(30);
    caption("header_answer", tr("Correcting"), Qt::AlignLeft | Qt::AlignVCenter);
    headerRow->addSpacing(30);
    caption("header_operation", tr("Operation"), Qt::AlignCenter);
    column->addWidget(header);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(5);
    m_listView = new QListWidget(this);
    m_listView->setObjectName(QStringLiteral("exam_data_view"));
    // Eight rows at the 25 pixels given in addDataItem take 200 of these 210 pixels. A change to
    // kPageSize or to the row height needs a look at this size too.
    m_listView->setFixedSize(390, 210);
    ExamWidgets::setUpList(m_listView);
    m_listView->setContextMenuPolicy(Qt::NoContextMenu);
    body->addWidget(m_listView);
    m_pageBar = new CStudentPageBar(metaObject()->className(), QStringLiteral("exam_page"), this);
    m_pageBar->setFixedWidth(390);
    // Page 1 of 1 until the first reply brings a total.
    m_pageBar->setPageInfo(1, 1);
    body->addWidget(m_pageBar);
    column->addLayout(body);
    column->addStretch();

    connect(m_pageBar->prevButton(), &QPushButton::clicked, this,
            &CExamDataInfo::onPrevPageClicked);
    connect(m_pageBar->nextButton(), &QPushButton::clicked, this,
            &CExamDataInfo::onNextPageClicked);
}

CExamDataInfo::~CExamDataInfo() {
    clearList();
}

// The number of pages for a total, with at least one page even for an empty or negative total.
// With 8 rows a page, 16 gives 2, and 17 gives 2 plus 1 for the remaining row.
int CExamDataInfo::pageCountOf(int total) {
    if (total <= 0) return 1;
    // Written so that INT_MAX rows cannot overflow.
    return total / kPageSize + (total % kPageSize != 0 ? 1 : 0);
}

void CExamDataInfo::setCorrectInfo(const ExamCorrectInfo& info) {
    clearList();
    if (info.total < 0)
        ExamWidgets::warn(kExamDataWhere,
                          QStringLiteral("\"total\" is %1, shown as one page").arg(info.total));
    // The count is at least 1, which keeps the bounds of the qBound below in order. With the bar
    // on page 3 and a total of 16, the count is 2 and the page becomes 2.
    const int count = pageCountOf(info.total);
    // The counter is the list's own; a shorter list than before pulls it in.
    setPageInfo(qBound(1, m_pageBar->currentPage(), count), count);
    // This only logs; the rows beyond kPageSize are still added and the list has to hold them.
    if (info.rows.size() > kPageSize)
        ExamWidgets::warn(kExamDataWhere,
                          QStringLiteral("\"pageData\" has %1 rows, more than a page of %2; all "
                                         "are listed")
                              .arg(info.rows.size())
                              .arg(kPageSize));
    for (const ExamCorrectingData& row : info.rows) addDataItem(row);
    m_listView->viewport()->update();
}

void CExamDataInfo::setPageInfo(int current, int count) {
    m_pageBar->setPageInfo(current, count);
}

void CExamDataInfo::clearList() {
    ExamWidgets::clearRows(m_listView);
}

void CExamDataInfo::addDataItem(const ExamCorrectingData& data) {
    // Constructing the item with the list as its parent appends it, so rows keep the order of the
    // calls, and the item is already in the list when setItemWidget needs it there.
    auto* item = new QListWidgetItem(m_listView);
    // The list takes the row height from this hint and not from the row widget, so it has to agree
    // with the fixed height set in CExamDataListItem.
    item->setSizeHint(QSize(0, 25));
    // The list takes ownership of the row widget.
    m_listView->setItemWidget(item, new CExamDataListItem(shownCorrectingRow(data), m_listView));
}

bool CExamDataInfo::hasPrevPage() const {
    return m_pageBar->hasPrevPage();
}

bool CExamDataInfo::hasNextPage() const {
    return m_pageBar->hasNextPage();
}

int CExamDataInfo::currentPage() const {
    return m_pageBar->currentPage();
}

int CExamDataInfo::pageCount() const {
    return m_pageBar->pageCount();
}

QLabel* CExamDataInfo::pageLabel() const {
    return m_pageBar->pageLabel();
}

QPushButton* CExamDataInfo::prevButton() const {
    return m_pageBar->prevButton();
}

QPushButton* CExamDataInfo::nextButton() const {
    return m_pageBar->nextButton();
}

// Collects the row widgets from top to bottom, leaving out any item without a CExamDataListItem.
// The pointers still belong to the list, so do not keep them past the next reply, which replaces
// the rows.
QList<CExamDataListItem*> CExamDataInfo::rows() const {
    QList<CExamDataListItem*> out;
    for (int i = 0; i < m_listView->count(); ++i)
        if (auto* row =
                qobject_cast<CExamDataListItem*>(m_listView->itemWidget(m_listView->item(i))))
            out.append(row);
    return out;
}

void CExamDataInfo::onPrevPageClicked() {
    // The counter has to move before the request, because requestPage reads the page to ask for
    // from it.
    m_pageBar->stepBack();
    requestPage();
}

void CExamDataInfo::onNextPageClicked() {
    m_pageBar->stepOn();
    requestPage();
}

// Asks for the page the counter now stands on. The question and user ids are read from the shared
// CKtVoCore at each call, so the request follows the question that is current at the click, not
// the one the rows were built for.
void CExamDataInfo::requestPage() {
    CKtVoCore* core = CKtVoCore::instance();
    CSocketControl::instance()->getBlankAnswerCorrectInfo(core->m_blankCorrect.questionId,
                                                          core->m_loginInfo.selfUser.userId,
                                                          kPageSize, currentPage());
}

void CExamDataInfo::paintEvent(QPaintEvent*) {
    ExamWidgets::paintStyledBackground(this);
}
