#include "cstudentsearchlistwidget.h"

#include "classroomcalls.h"
#include "cspecificredpackets.h"
#include "cstudentlistwidget.h"
#include "cstudentsearchitem.h"
#include "session/ktvocore.h"

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

CStudentSearchListWidget::CStudentSearchListWidget(QObject* listPanel, QWidget* parent)
    : QWidget(parent), m_listPanel(listPanel) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_line = new QLabel(this);
    m_line->setObjectName(QStringLiteral("labelLine"));
    m_line->setFixedHeight(1);
    column->addWidget(m_line);
    m_pages = new QStackedWidget(this);
    column->addWidget(m_pages);

    m_resultsPage = new QWidget(m_pages);
    auto* resultsColumn = new QVBoxLayout(m_resultsPage);
    resultsColumn->setContentsMargins(0, 0, 0, 0);
    m_scrollArea = new QScrollArea(m_resultsPage);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setContextMenuPolicy(Qt::NoContextMenu);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->verticalScrollBar()->setSingleStep(kRowHeight);
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setAutoFillBackground(false);
    m_scrollArea->setWidget(m_content);
    resultsColumn->addWidget(m_scrollArea);
    m_pages->addWidget(m_resultsPage);

    m_notFoundPage = new QWidget(m_pages);
    auto* notFound = new QVBoxLayout(m_notFoundPage);
    notFound->setContentsMargins(0, 0, 0, 0);
    notFound->setSpacing(0);
    notFound->addStretch();
    m_notFoundImage = new QLabel(m_notFoundPage);
    m_notFoundImage->setObjectName(QStringLiteral("notFoundImage"));
    m_notFoundImage->setFixedSize(132, 101);
    m_notFoundImage->setScaledContents(true);
    m_notFoundImage->setPixmap(QPixmap(QStringLiteral(":res/images/message/nodata.png")));
    notFound->addWidget(m_notFoundImage, 0, Qt::AlignHCenter);
    m_notFoundText = new QLabel(tr("Not Found"), m_notFoundPage);
    m_notFoundText->setObjectName(QStringLiteral("notFoundText"));
    m_notFoundText->setFixedHeight(17);
    m_notFoundText->setAlignment(Qt::AlignCenter);
    notFound->addWidget(m_notFoundText);
    notFound->addStretch();
    m_pages->addWidget(m_notFoundPage);

    connect(m_scrollArea->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &CStudentSearchListWidget::onVScrollBarValueChanged);
    m_scrollArea->viewport()->installEventFilter(this);
    connect(this, &CStudentSearchListWidget::sigSearchFinished, this,
            [this](bool finished) { m_finished = finished; });
    updateTheme();
}

CStudentSearchListWidget::~CStudentSearchListWidget() = default;

void CStudentSearchListWidget::updateTheme() {
    const AppTheme& theme = CKtVoCore::instance()->m_appConfig.appTheme;
    setStyleSheet(QStringLiteral(
        "QWidget{background:transparent;}"
        "QLabel#labelLine{background:%1;}"
        "QLabel#notFoundText{color:rgba(255,255,255,0.5);font-weight:500;font-size:12px;}")
                      .arg(theme.lineColor));
    m_scrollArea->verticalScrollBar()->setStyleSheet(
        CStudentListWidget::thinScrollBarStyle(theme.borderColor));
    for (CStudentSearchItem* row : m_rows) row->updateTheme();
}

void CStudentSearchListWidget::setSearchResults(const QList<QPointer<KtUserInfo> >& results,
                                                const QString& text) {
    m_results = results;
    m_content->setFixedHeight(kRowHeight * int(m_results.size()));
    layoutRows(0);
    m_pages->setCurrentWidget(!m_results.isEmpty() || text.isEmpty() ? m_resultsPage
                                                                      : m_notFoundPage);
}

void CStudentSearchListWidget::onVScrollBarValueChanged(int value) {
    layoutRows(value);
}

CStudentSearchItem* CStudentSearchListWidget::makeRow() {
    auto* row = new CStudentSearchItem(m_content);
    connect(this, &CStudentSearchListWidget::sigSearchFinished, row,
            &CStudentSearchItem::onSearchFinished, Qt::QueuedConnection);
    connect(row, &CStudentSearchItem::sigRedPacket, this,
            [this](QPoint point, QString userId, QString userName) {
                CSpecificRedPackets::showPopup(this, userId, userName, point,
                                               QRect(mapToGlobal(QPoint(0, 0)), size()));
            });
    if (auto* panel = qobject_cast<CStudentListWidget*>(m_listPanel.data())) {
        connect(row, &CStudentSearchItem::sigClicked, panel,
                &CStudentListWidget::onSearchItemClicked);
        connect(row, &CStudentSearchItem::sigOnChat, panel, &CStudentListWidget::sigOnChat);
    }
    ClassroomCalls::connectToWindow(row, SIGNAL(sigUserPraise(QString, int, QString, QPoint)),
                                    SLOT(onUserPraise(QString, int, QString, QPoint)),
                                    Qt::QueuedConnection);
    // A row made after the search finished (more results after a rerun)
    // is a result row like the others.
    if (m_finished) row->onSearchFinished(true);
    m_rows.append(row);
    return row;
}

bool CStudentSearchListWidget::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_scrollArea->viewport() && event->type() == QEvent::Resize)
        layoutRows(m_scrollArea->verticalScrollBar()->value());
    return QWidget::eventFilter(watched, event);
}

void CStudentSearchListWidget::layoutRows(int value) {
    // A list just added to the panel learns its size from its layouts.
    if (layout()) layout()->activate();
    const int width = m_scrollArea->viewport()->width();
    const QRect band(0, value, width, m_scrollArea->viewport()->height());
    int used = 0;
    for (int j = 0; j < m_results.size(); ++j) {
        const QRect place(0, kRowHeight * j, width, kRowHeight);
        if (!place.intersects(band)) {
            if (place.top() > band.bottom()) break;
            continue;
        }
        // A freed record keeps its place but gets no row.
        if (!m_results.at(j)) continue;
        CStudentSearchItem* row = used < m_rows.size() ? m_rows.at(used) : makeRow();
        ++used;
        row->setGeometry(place);
        row->show();
        row->setUserInfo(m_results.at(j));
    }
    for (int i = used; i < m_rows.size(); ++i) m_rows.at(i)->hide();
    QScrollBar* bar = m_scrollArea->verticalScrollBar();
    if (bar->value() != value) bar->setValue(value);
}

bool CStudentSearchListWidget::isCursorOnItem() const {
    const QPoint cursor = QCursor::pos();
    for (const CStudentSearchItem* row : m_rows)
        if (row->isVisible() && QRect(row->mapToGlobal(QPoint(0, 0)), row->size()).contains(cursor)) return true;
    return false;
}

void CStudentSearchListWidget::updateUserState(const QString& userId) {
    for (CStudentSearchItem* row : m_rows) row->updateUserState(userId);
}

void CStudentSearchListWidget::updateOperationControl() {
    for (CStudentSearchItem* row : m_rows) row->updateOperationControl();
}

void CStudentSearchListWidget::updateChatState() {
    for (CStudentSearchItem* row : m_rows) row->updateChatState();
}

CStudentSearchItem* CStudentSearchListWidget::findItem(const QString& userId) const {
    CStudentSearchItem* found = nullptr;
    for (CStudentSearchItem* row : m_rows)
        if (!userId.isEmpty() && row->userId() == userId) found = row;
    return found;
}
