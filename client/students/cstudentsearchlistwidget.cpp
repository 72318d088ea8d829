#include "cstudentsearchlistwidget.h"

#include "cspecificredpackets.h"
#include "cstudentlistwidget.h"
#include "cstudentsearchitem.h"
#include "iclassroomwindow.h"
#include "session/ktvocore.h"

#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QVarLengthArray>

#include <algorithm>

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
    IClassroomWindow::connectToCurrent(
        row, &CStudentSearchItem::sigUserPraise,
        [](IClassroomWindow* window, QString userId, int groupSeq, QString moveType, QPoint pos) {
            window->onUserPraise(userId, groupSeq, moveType, pos);
        },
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
    struct Place {
        QRect rect;
        KtUserInfo* user;
        CStudentSearchItem* row;
    };
    QVarLengthArray<Place, 32> places;
    for (int j = 0; j < m_results.size(); ++j) {
        const QRect place(0, kRowHeight * j, width, kRowHeight);
        if (!place.intersects(band)) {
            if (place.top() > band.bottom()) break;
            continue;
        }
        // A freed record keeps its place but gets no row.
        if (KtUserInfo* user = m_results.at(j).data()) places.append({place, user, nullptr});
    }
    // A pooled row keeps the student it shows; the others go, in pool order,
    // preferably to a student of their own online state (the enabling of a
    // row's content costs more than the rest of its binding) and to their
    // own place (a move repaints both places).
    QVarLengthArray<bool, 32> taken(m_rows.size());
    std::fill(taken.begin(), taken.end(), false);
    const auto take = [&](Place& p, const auto& fits) {
        for (int i = 0; i < m_rows.size() && !p.row; ++i)
            if (!taken[i] && fits(m_rows.at(i))) {
                taken[i] = true;
                p.row = m_rows.at(i);
            }
    };
    for (Place& p : places)
        take(p, [&](CStudentSearchItem* row) { return row->userInfo() == p.user; });
    // Then a row already in the place, then any, of the student's online state.
    for (Place& p : places)
        take(p, [&](CStudentSearchItem* row) {
            return row->geometry() == p.rect && row->content()->isEnabled() == p.user->online;
        });
    for (Place& p : places)
        take(p, [&](CStudentSearchItem* row) {
            return row->content()->isEnabled() == p.user->online;
        });
    for (Place& p : places) take(p, [](CStudentSearchItem*) { return true; });
    for (int i = 0; i < m_rows.size(); ++i)
        if (!taken[i] && !m_rows.at(i)->isHidden()) m_rows.at(i)->hide();
    for (Place& p : places) {
        CStudentSearchItem* row = p.row ? p.row : makeRow();
        row->setGeometry(p.rect);
        row->show();
        row->setUserInfo(p.user);
    }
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
