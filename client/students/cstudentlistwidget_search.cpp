// The student list's search by name. Every run works on a copy of the fields
// it needs, checked against the records on the main thread when the run
// starts (and shared by the runs while nothing changed), so the search
// thread never reads the records the main thread replaces, merges and frees.
// The search thread keeps its event loop between runs. The result comes back
// queued without waiting for the main thread, which keeps only the newest
// run's result; so the destructor may wait for the thread.
#include "cstudentlistwidget.h"

#include "cstudentsearchlistwidget.h"
#include "cstudentsearchwidget.h"
#include "studentsearchrules.h"

#include "session/ktvocore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEvent>
#include <QLayout>
#include <QMetaObject>
#include <QScrollArea>
#include <QThread>

#include <utility>

namespace {

using SearchHandOverHook = std::function<void(const std::function<bool()>&)>;

SearchHandOverHook& searchHandOverHook() {
    static SearchHandOverHook hook;
    return hook;
}

// Lives on the search thread; each posted wake-up runs the newest search.
// Only the function given at construction is read there: the runs' data
// crosses under the panel's own lock.
class SearchWorker : public QObject {
public:
    explicit SearchWorker(std::function<void()> runNext) : m_runNext(std::move(runNext)) {}

protected:
    void customEvent(QEvent*) override { m_runNext(); }

private:
    std::function<void()> m_runNext;
};

}  // namespace

void CStudentListWidget::setSearchHandOverHook(
    std::function<void(const std::function<bool()>& stopped)> hook) {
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
    m_searchRecords.reset();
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
    // A running pass sees the newer number and stops between groups; the
    // newest run is queued behind it on the same thread.
    m_searchNewest.store(++m_searchWanted);
    if (!m_searchThread) {
        m_searchThread = new QThread;
        m_searchThread->setObjectName(QStringLiteral("student search"));
        m_searchWorker = new SearchWorker([this] { runSearchJob(); });
        m_searchWorker->moveToThread(m_searchThread);
        connect(m_searchThread, &QThread::finished, m_searchWorker, &QObject::deleteLater);
        m_searchThread->start(QThread::InheritPriority);
    }
    onRunSearchThread();
}

void CStudentListWidget::onRunSearchThread() {
    if (!m_searchThread || !m_searchWorker || m_searchStartedRun == m_searchWanted) return;
    CKtVoCore* core = CKtVoCore::instance();
    StudentSearchRules::Snapshot snapshot = StudentSearchRules::takeSnapshot(
        m_groups, core->isSelfTeacher(), core->isSelfTutor(),
        core->m_loginInfo.selfUser.userId, m_searchText, m_searchSorted, m_searchRecords);
    if (snapshot.records) m_searchRecords = snapshot.records;
    const quint64 run = m_searchWanted;
    m_searchStartedRun = run;
    ++m_searchRunsStarted;
    bool wake = false;
    {
        const std::lock_guard<std::mutex> lock(m_searchJobLock);
        wake = !m_searchJob;
        m_searchJob = std::make_shared<const StudentSearchRules::Snapshot>(std::move(snapshot));
        m_searchJobRun = run;
    }
    // One wake-up per job taken; a newer start before it replaces the job.
    if (wake) QCoreApplication::postEvent(m_searchWorker, new QEvent(QEvent::User));
}

void CStudentListWidget::runSearchJob() {
    std::shared_ptr<const StudentSearchRules::Snapshot> snapshot;
    quint64 run = 0;
    {
        const std::lock_guard<std::mutex> lock(m_searchJobLock);
        snapshot.swap(m_searchJob);
        run = m_searchJobRun;
    }
    if (!snapshot) return;
    const auto stop = [this, run] {
        return m_searchStopping.load() || m_searchNewest.load() != run;
    };
    // Overtaken before it began: nothing to do.
    if (stop()) return;
    const QList<QPointer<KtUserInfo> > result = StudentSearchRules::run(*snapshot, stop);
    if (!stop() && searchHandOverHook()) searchHandOverHook()(stop);
    if (stop()) return;
    {
        const std::lock_guard<std::mutex> lock(m_searchHandedLock);
        m_searchHanded.enqueue(run);
    }
    emit sigSearchCompleted(result);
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
    // No run waits for this thread, so the wait ends once the running pass
    // sees the stop (between groups or at its hand-over); queued runs are
    // dropped with the worker when the loop ends.
    disconnect(m_searchThread, nullptr, this, nullptr);
    m_searchStopping.store(true);
    m_searchThread->requestInterruption();
    m_searchThread->quit();
    m_searchThread->wait();
    delete m_searchThread;
    m_searchThread = nullptr;
    m_searchWorker = nullptr;
    // The thread's last hand-overs went under these locks: taking them orders
    // its end before the members go, for the race checker as well.
    {
        const std::lock_guard<std::mutex> lock(m_searchJobLock);
        m_searchJob.reset();
    }
    const std::lock_guard<std::mutex> lock(m_searchHandedLock);
    m_searchHanded.clear();
}

void CStudentListWidget::searchUserChanged(const QString& userId) {
    if (m_searchList) m_searchList->updateUserState(userId);
}
