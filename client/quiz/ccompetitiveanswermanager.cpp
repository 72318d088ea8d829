/*
 * Shows, closes, lowers and moves a single floating window that is reached through a process-wide
 * instance. The first show creates and centres the window, and later shows reuse it until it is
 * closed or destroyed, which empties the QPointer that the other calls test. While the instance
 * lives it is registered as an observer, so a change of the web view's rectangle becomes the
 * window's new limit. The random jump draws offsets from a small table and takes the first
 * candidate that falls inside that limit.
 */
#include "ccompetitiveanswermanager.h"

#include "formcompetitiveanswer.h"
#include "quizplacement.h"
#include "records/quizrecords.h"
#include "session/ktvocore.h"
#include "webviewrectobservermanager.h"

#include <QRandomGenerator>
#include <QWidget>

namespace {

// Every jump moves at least 50 px on each axis.
constexpr int kOffsets[] = {320, 300, 250, 200, 150, 100, 50,
                            -320, -300, -250, -200, -150, -100, -50};
constexpr int kOffsetCount = int(sizeof(kOffsets) / sizeof(kOffsets[0]));
// Must equal the smallest absolute value in kOffsets, since moveToRandomPosition() uses it to rule
// out areas where no offset fits.
constexpr int kSmallestJump = 50;
// As many candidates as there are pairs of offsets.
constexpr int kMostDraws = kOffsetCount * kOffsetCount;

// One static holder shared by randomOffsetIndex() and setRandomOffsetSource(). It is built on
// first use and empty until a source is set.
std::function<int()>& offsetSource() {
    static std::function<int()> source;
    return source;
}

// Wraps any index into the table, as a replaced source may return any int. In C++ -1 % 14 is -1,
// so adding 14 before the second modulo gives 13, the entry -50; index 14 wraps to 0, the entry
// 320.
int offsetAt(int index) {
    return kOffsets[((index % kOffsetCount) + kOffsetCount) % kOffsetCount];
}

}  // namespace

CCompetitiveAnswerManager::CCompetitiveAnswerManager() {
    registerQuizMetaTypes();
    CWebViewRectObserverManager::instance()->addObserver(this);
}

// Unregisters so that the observer manager keeps no pointer to a destroyed object.
CCompetitiveAnswerManager::~CCompetitiveAnswerManager() {
    CWebViewRectObserverManager::instance()->removeObserver(this);
}

CCompetitiveAnswerManager* CCompetitiveAnswerManager::instance() {
    static CCompetitiveAnswerManager manager;
    return &manager;
}

// With a null info an existing window keeps the answer info it already has. The early return for a
// repeated READY skips the info, the status and the show alike.
void CCompetitiveAnswerManager::showCompetitiveAnswer(const CompeteStatus& status,
                                                      const CompetitiveAnswerInfo* info,
                                                      const QRect& area, QWidget* parent) {
    CKtVoCore* core = CKtVoCore::instance();
    if (!m_window) {
        auto* window = new Window(parent);
        window->setMoveAreaHeight(window->height());
        window->setVideoLimitRect(area);
        QuizPlacement::centreIn(window, area);
        m_window = window;
    } else {
        // The tool button does nothing while the tool is open.
        if (core->isSelfClassHolder() && status == CompeteStatus::READY) return;
        // Back from the previous round's jump.
        if (core->isSelfStudent() && status == CompeteStatus::STARTED) QuizPlacement::centreIn(m_window, area);
    }
    if (info) m_window->setAnswerInfo(*info);
    m_window->setCompeteStatus(status);
    m_window->show();
}

// The member is cleared before hide() and close(), so code that runs during either already sees
// the tool as closed, and a nested call returns at once.
void CCompetitiveAnswerManager::closeCompetitiveAnswer() {
    if (!m_window) return;
    Window* window = m_window.data();
    m_window.clear();
    // Hidden first: a close while the owner is hidden would leave it wanted.
    window->hide();
    window->close();
}

void CCompetitiveAnswerManager::lowerCompetitiveAnswer() {
    if (m_window) m_window->lower();
}

// QRect includes both edges, so a 50 px wide limit spans left to left + 49 and even the shortest
// jump leaves it; 51 px is the least that can work. Draws are random and may repeat, so all 196
// can miss, and then the window stays where it is.
void CCompetitiveAnswerManager::moveToRandomPosition() {
    if (!m_window) return;
    const QRect limit = m_window->limitRect();
    // No jump of 50 px or more can stay inside.
    if (limit.width() <= kSmallestJump || limit.height() <= kSmallestJump) return;
    const QPoint from = QuizPlacement::globalTopLeft(m_window);
    for (int i = 0; i < kMostDraws; ++i) {
        // The vertical offset is drawn first, which matters to a replaced source: indexes 0 then 6
        // give dy 320 and dx 50.
        const int dy = offsetAt(randomOffsetIndex());
        const int dx = offsetAt(randomOffsetIndex());
        const QPoint candidate = from + QPoint(dx, dy);
        // Only the new top-left corner is tested against the limit, not the window's whole
        // rectangle.
        if (limit.contains(candidate)) {
            QuizPlacement::moveToGlobal(m_window, candidate);
            return;
        }
    }
}

// The rectangle is not stored: with no window open it is dropped, and the next show takes its area
// from the caller.
void CCompetitiveAnswerManager::onWebViewRectChanged(const QRect& rect) {
    if (m_window) m_window->setVideoLimitRect(rect);
}

int CCompetitiveAnswerManager::randomOffsetIndex() {
    if (offsetSource()) return offsetSource()();
    // The upper bound is exclusive, so the result is 0 to 13.
    return int(QRandomGenerator::global()->bounded(kOffsetCount));
}

void CCompetitiveAnswerManager::setRandomOffsetSource(std::function<int()> source) {
    offsetSource() = std::move(source);
}
