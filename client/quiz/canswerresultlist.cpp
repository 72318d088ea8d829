#include "canswerresultlist.h"

#include "cemptyrecordtip.h"
#include "cstudentpagebar.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// %1 the list's class, %2 its width, %3 the list page, %4 the list view.
const char* const kListStyle =
    "%1{background:transparent;}"
    "QWidget#horizontal_header{min-width:%2px;max-width:%2px;min-height:28px;max-height:28px;"
    "background:rgba(0, 0, 0, 0.2);}"
    "QWidget#horizontal_header QLabel{background:transparent;font-family:\"Microsoft YaHei\";"
    "font-size:12px;font-weight:400;color:rgba(255, 255, 255, 0.5);}"
    "QWidget#%3{background:transparent;}"
    "QListWidget#%4{min-width:%2px;max-width:%2px;background:transparent;border:none;"
    "outline:none;}"
    "QListWidget#%4::item{min-height:22px;border:none;"
    "border-bottom:1px solid rgba(255, 255, 255, 0.1);}"
    "QListWidget#%4 QScrollBar:vertical{width:4px;background:rgb(69, 69, 69);border:none;}"
    "QListWidget#%4 QScrollBar::handle:vertical{background:rgba(255, 255, 255, 0.2);"
    "border-radius:2px;}"
    "QListWidget#%4 QScrollBar::add-line:vertical,QListWidget#%4 QScrollBar::sub-line:vertical{"
    "height:0px;}"
    "QListWidget#%4 QScrollBar::add-page:vertical,QListWidget#%4 QScrollBar::sub-page:vertical{"
    "background:transparent;}"
    "QWidget#goto_page{min-width:340px;max-width:340px;background:transparent;}";

void warnPage(const char* field, int value, int shown) {
    qWarning().noquote() << QStringLiteral(
                                "answer list: \"%1\" is %2 in the result page, read as %3")
                                .arg(QLatin1String(field))
                                .arg(value)
                                .arg(shown);
}

}  // namespace

CAnswerResultList::CAnswerResultList(QWidget* parent) : QWidget(parent) {}

CAnswerResultList::~CAnswerResultList() = default;

QString CAnswerResultList::translated(const char* source) const {
    return QCoreApplication::translate(metaObject()->className(), source);
}

QLabel* CAnswerResultList::headerLabel(const char* objectName, const char* source,
                                       Qt::Alignment alignment, QWidget* header) const {
    auto* label = new QLabel(translated(source), header);
    label->setObjectName(QLatin1String(objectName));
    label->setAlignment(alignment);
    return label;
}

void CAnswerResultList::build(QWidget* header, const Parts& parts) {
    setStyleSheet(QString::fromLatin1(kListStyle)
                      .arg(QLatin1String(metaObject()->className()))
                      .arg(parts.width)
                      .arg(QLatin1String(parts.listPage), QLatin1String(parts.listView)));
    setMinimumWidth(parts.width);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(header, 0, Qt::AlignHCenter);

    m_stack = new QStackedLayout;
    m_stack->setStackingMode(QStackedLayout::StackOne);
    m_stack->setContentsMargins(0, 0, 0, 0);
    m_stack->setSpacing(0);
    m_emptyTip = new CEmptyRecordTip(this);
    m_emptyTip->setObjectName(QLatin1String(parts.emptyTip));
    m_listPage = new QWidget(this);
    m_listPage->setObjectName(QLatin1String(parts.listPage));
    m_stack->addWidget(m_emptyTip);
    m_stack->addWidget(m_listPage);
    m_stack->setCurrentWidget(m_emptyTip);
    layout->addLayout(m_stack);
    layout->addStretch();

    auto* pageLayout = new QVBoxLayout(m_listPage);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    m_listView = new QListWidget(m_listPage);
    m_listView->setObjectName(QLatin1String(parts.listView));
    m_listView->setFrameShape(QFrame::NoFrame);
    m_listView->setFocusPolicy(Qt::NoFocus);
    m_listView->setAutoScroll(false);
    m_listView->setContextMenuPolicy(Qt::NoContextMenu);
    m_listView->verticalScrollBar()->setContextMenuPolicy(Qt::NoContextMenu);
    m_listView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_listView->setVerticalScrollBarPolicy(parts.verticalScrollBar ? Qt::ScrollBarAsNeeded
                                                                   : Qt::ScrollBarAlwaysOff);
    pageLayout->addWidget(m_listView, 0, Qt::AlignHCenter);

    m_pageBar =
        new CStudentPageBar(metaObject()->className(), QStringLiteral("answer_page"), m_listPage);
    pageLayout->addWidget(m_pageBar, 0, Qt::AlignHCenter);
    pageLayout->addStretch();

    connect(m_pageBar->prevButton(), &QPushButton::clicked, this,
            &CAnswerResultList::onPrevPageClicked);
    connect(m_pageBar->nextButton(), &QPushButton::clicked, this,
            &CAnswerResultList::onNextPageClicked);
}

void CAnswerResultList::setResultPage(const QuestionResultPage& page) {
    const QList<StudentAnswerDetail> rows = page.studentResults;
    m_stack->setCurrentWidget(
        rows.isEmpty() || page.totalPage <= 0 ? static_cast<QWidget*>(m_emptyTip) : m_listPage);
    clearList();

    int total = page.totalPage;
    int current = page.currPageNum;
    if (total < 0) {
        warnPage("totalPage", total, 0);
        total = 0;
    } else if (total == 0 && !rows.isEmpty()) {
        qWarning().noquote() << QStringLiteral(
                                    "answer list: \"totalPage\" is 0 in the result page with %1 "
                                    "rows; the empty tip shows")
                                    .arg(rows.size());
    }
    if (total > 0 && (current < 1 || current > total)) {
        const int shown = qBound(1, current, total);
        warnPage("currPageNum", current, shown);
        current = shown;
    } else if (total == 0 && current < 0) {
        warnPage("currPageNum", current, 0);
        current = 0;
    }
    setPageInfo(current, total);

    for (const StudentAnswerDetail& row : rows) addRow(row);
    m_listView->viewport()->update();
}

void CAnswerResultList::clearList() {
    const int n = m_listView->count();
    for (int i = 0; i < n; ++i) {
        QListWidgetItem* item = m_listView->item(0);
        QWidget* row = m_listView->itemWidget(item);
        delete m_listView->takeItem(0);
        // The view only schedules its item widgets' deletion.
        delete row;
    }
}

void CAnswerResultList::setPageInfo(int current, int count) {
    m_pageBar->setPageInfo(current, count);
}

bool CAnswerResultList::hasPrevPage() const {
    return m_pageBar->hasPrevPage();
}

bool CAnswerResultList::hasNextPage() const {
    return m_pageBar->hasNextPage();
}

int CAnswerResultList::currentPage() const {
    return m_pageBar->currentPage();
}

int CAnswerResultList::totalPage() const {
    return m_pageBar->pageCount();
}

QLabel* CAnswerResultList::pageLabel() const {
    return m_pageBar->pageLabel();
}

QPushButton* CAnswerResultList::prevButton() const {
    return m_pageBar->prevButton();
}

QPushButton* CAnswerResultList::nextButton() const {
    return m_pageBar->nextButton();
}

void CAnswerResultList::onPrevPageClicked() {
    m_pageBar->stepBack();
    emit sigGotoPage(m_pageBar->currentPage());
}

void CAnswerResultList::onNextPageClicked() {
    m_pageBar->stepOn();
    emit sigGotoPage(m_pageBar->currentPage());
}

void CAnswerResultList::appendRowWidget(QWidget* row) {
    auto* item = new QListWidgetItem(m_listView);
    item->setSizeHint(QSize(0, qMax(22, row->sizeHint().height())));
    m_listView->setItemWidget(item, row);
}

QList<QWidget*> CAnswerResultList::rowWidgets() const {
    QList<QWidget*> rows;
    for (int i = 0; i < m_listView->count(); ++i)
        rows.append(m_listView->itemWidget(m_listView->item(i)));
    return rows;
}

void CAnswerResultList::paintEvent(QPaintEvent*) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
