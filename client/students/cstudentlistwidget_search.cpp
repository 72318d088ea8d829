// The student list's search by name. Every run works on a copy of the fields
// it needs, made on the main thread when the run starts, so the search thread
// never reads the records the main thread replaces, merges and frees. The
// result comes back queued without waiting for the main thread, which keeps
// only the newest run's result; so the destructor may wait for the thread.
#include "cstudentlistwidget.h"

#include "cstudentsearchlistwidget.h"
#include "cstudentsearchwidget.h"
#include "studentsearchrules.h"

#include "session/ktvocore.h"

#include <QDebug>
#include <QLayout>
#include <QMetaObject>
#include <QScrollArea>
#include <QThread>

#include <utility>

namespace {

std::function<void()>& searchHandOverHook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void CStudentListWidget::setSearchHandOverHook(std::function<void()> hook) {
    searchHandOverHook() = std::move(hook);
}

QString CStudentListWidget::thinScrollBarStyle(const QString& handleColour) {
    return QStringLiteral("QScrollBar:vertical{width:5px;border:none;background:transparent;}"
                          "QScrollBar::add-page:vertical,QScrollBar::sub-page:vertical"
                          "{background:transparent;}"
                          "QScrollBar::handle:vertical{min-height:50px;max-height:50px;"
                          "border-radius:2px;background:%1;}"
                          "QScrollBar::handle:vertical:hover{background:%1;}"
                          "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical"
                          "{height:0px;}")
        .arg(handleColour);
}

CStudentSearchListWidget* CStudentListWidget::searchListWidget() const {
    return m_searchList.data();
}

void CStudentListWidget::initSearchWidget() {
    m_searchWidget = new CStudentSearchWidget(m_mainWidget);
    connect(m_searchWidget, &CStudentSearchWidget::startSearch, this,
            &CStudentListWidget::onStartSearch, Qt::DirectConnection);
    connect(m_searchWidget, &CStudentSearchWidget::cancelSearch, this,
            &CStudentListWidget::onCancelSearch, Qt::DirectConnection);
    connect(m_searchWidget, &CStudentSearchWidget::editingSearch, this,
            [this](const QString& text) { startSearchThread(text, false); });
    connect(m_searchWidget, &CStudentSearchWidget::finishSearch, this,
            &CStudentListWidget::finishSearchFor);
    // Queued and never blocking: a run waits for nobody on the main thread.
    connect(this, &CStudentListWidget::sigSearchCompleted, this,
            &CStudentListWidget::onSearchCompleted, Qt::QueuedConnection);
}

void CStudentListWidget::finishSearchFor(const QString& text, bool insideEmit) {
    // A focus loss from a click on a suggestion leaves the work to the click.
    if (!m_searchList || (insideEmit && m_searchList->isCursorOnItem())) return;
    emit m_searchList->sigSearchFinished(true);
    startSearchThread(text, true);
}

QList<QWidget*> CStudentListWidget::searchCoveredParts() const {
    // The class view's tutor strip joins these while it shows.
    QList<QWidget*> parts{m_titleBar, m_scrollArea, m_bottomBar};
    if (m_classView && m_tutorStrip) parts.append(m_tutorStrip);
    return parts;
}

void CStudentListWidget::onStartSearch() {
    if (!m_searchList) {
        m_searchList = new CStudentSearchListWidget(this, m_mainWidget);
        m_mainWidget->layout()->addWidget(m_searchList);
    }
    m_searchList->show();
    emit m_searchList->sigSearchFinished(false);
    for (QWidget* part : searchCoveredParts())
        if (part) part->hide();
    if (m_emptyCover && m_groups.isEmpty()) m_emptyCover->hide();
}

void CStudentListWidget::onCancelSearch() {
    CKtVoCore* core = CKtVoCore::instance();
    const QList<QWidget*> parts = searchCoveredParts();
    for (QWidget* part : parts)
        if (part && part != m_bottomBar) part->show();
    bool visible = true;
    bool disabled = false;
    if (!core->isAiLesson())
        core->getOperationControl(KtGlobal::OperationControlType::STUDENT_LIST, visible, disabled);
    // The class view keeps the bottom bar hidden.
    if (m_bottomBar) m_bottomBar->setVisible(visible && !m_classView);
    if (m_emptyCover && m_groups.isEmpty()) {
        m_emptyCover->show();
        m_emptyCover->raise();
    }
    if (m_searchList) {
        m_mainWidget->layout()->removeWidget(m_searchList);
        m_searchList->close();
    }
    m_searchText.clear();
}

void CStudentListWidget::startSearchThread(const QString& text, bool sorted) {
    QString wanted = text;
    if (wanted.size() > CStudentSearchWidget::kMaxTextLength) {
        qWarning().noquote() << "student search: text of" << wanted.size()
                             << "characters cut to" << CStudentSearchWidget::kMaxTextLength;
        wanted.truncate(CStudentSearchWidget::kMaxTextLength);
    }
    if (wanted == m_searchText && sorted == m_searchSorted) return;
    m_searchText = wanted;
    m_searchSorted = sorted;
    ++m_searchWanted;
    if (!m_searchThread) {
        m_searchThread = new QThread;
        m_searchThread->setObjectName(QStringLiteral("student search"));
    }
    if (!m_searchThread->isRunning()) {
        onRunSearchThread();
        return;
    }
    // The running pass stops between groups; the newest start follows it.
    m_searchThread->requestInterruption();
    m_searchThread->quit();
    connect(m_searchThread, &QThread::finished, this, &CStudentListWidget::onRunSearchThread,
            Qt::UniqueConnection);
    // The pass may have ended between the check and the connection.
    if (!m_searchThread->isRunning())
        QMetaObject::invokeMethod(this, &CStudentListWidget::onRunSearchThread,
                                  Qt::QueuedConnection);
}

void CStudentListWidget::onRunSearchThread() {
    if (!m_searchThread || m_searchStartedRun == m_searchWanted) return;
    disconnect(m_searchThread, &QThread::finished, this, &CStudentListWidget::onRunSearchThread);
    // Only one run at a time; a run still ending calls back when it has.
    if (m_searchThread->isRunning()) {
        connect(m_searchThread, &QThread::finished, this,
                &CStudentListWidget::onRunSearchThread, Qt::UniqueConnection);
        return;
    }
    CKtVoCore* core = CKtVoCore::instance();
    StudentSearchRules::Snapshot snapshot = StudentSearchRules::takeSnapshot(
        m_groups, core->isSelfTeacher(), core->isSelfTutor(),
        core->m_loginInfo.selfUser.userId, m_searchText, m_searchSorted);
    const quint64 run = m_searchWanted;
    m_searchStartedRun = run;
    auto* worker = new QObject;
    worker->moveToThread(m_searchThread);
    QThread* thread = m_searchThread;
    connect(thread, &QThread::started, worker, [this, thread, run, snapshot] {
        const auto stop = [thread] { return thread->isInterruptionRequested(); };
        const QList<QPointer<KtUserInfo> > result = StudentSearchRules::run(snapshot, stop);
        if (!stop() && searchHandOverHook()) searchHandOverHook()();
        if (!stop()) {
            {
                const std::lock_guard<std::mutex> lock(m_searchHandedLock);
                m_searchHanded.enqueue(run);
            }
            emit sigSearchCompleted(result);
        }
        thread->quit();
    });
    connect(thread, &QThread::finished, worker, &QObject::deleteLater);
    ++m_searchRunsStarted;
    thread->start(QThread::InheritPriority);
}

void CStudentListWidget::onSearchCompleted(QList<QPointer<KtUserInfo> > completelist) {
    quint64 run = m_searchWanted;
    {
        // Results arrive in the order the runs handed them over.
        const std::lock_guard<std::mutex> lock(m_searchHandedLock);
        if (!m_searchHanded.isEmpty()) run = m_searchHanded.dequeue();
    }
    // A run overtaken by a newer start (or asked to stop) is not shown.
    if (run != m_searchWanted) return;
    ++m_searchResultsTaken;
    m_searchTakenRun = run;
    qInfo().noquote() << "student search:" << completelist.size() << "results for"
                      << m_searchText.left(32) << (m_searchSorted ? "(sorted)" : "(typing)");
    if (m_searchList) m_searchList->setSearchResults(completelist, m_searchText);
}

void CStudentListWidget::onSearchItemClicked(QString name) {
    if (!m_searchWidget) return;
    m_searchWidget->setSearchText(name);
    emit m_searchWidget->finishSearch(name, false);
}

void CStudentListWidget::rerunSearch() {
    if (!m_searchList || !m_searchWidget) return;
    const QString text = m_searchText;
    m_searchText.clear();
    emit m_searchWidget->finishSearch(text, false);
}

void CStudentListWidget::stopSearchThread() {
    if (!m_searchThread) return;
    // No run waits for this thread, so the wait ends once the pass sees the
    // request (between groups or at its hand-over).
    disconnect(m_searchThread, nullptr, this, nullptr);
    m_searchThread->requestInterruption();
    m_searchThread->quit();
    m_searchThread->wait();
    delete m_searchThread;
    m_searchThread = nullptr;
}

void CStudentListWidget::searchUserChanged(const QString& userId) {
    if (m_searchList) m_searchList->updateUserState(userId);
}
