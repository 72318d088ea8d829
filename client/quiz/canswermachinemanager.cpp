#include "canswermachinemanager.h"

#include "canswerpanel.h"
#include "cpanelbar.h"
#include "cpublishpanel.h"
#include "formanswerresult.h"
#include "formquestionsetting.h"
#include "iclassroomwindow.h"
#include "kitgeometry.h"
#include "limitmoveposwidget.h"
#include "session/ktvocore.h"
#include "toolcontrolwidget.h"

#include <QDebug>
#include <QWidget>

namespace {

// The setting and result windows' drag strip.
constexpr int kTeacherStrip = 50;
// At least this much of the setting and result windows stays in the area.
constexpr int kKeptInside = 100;
// The student panels sit this far above the area's bottom.
constexpr int kPanelLift = 30;

QWidget* ownerWidget(QObject* owner) {
    return qobject_cast<QWidget*>(owner);
}

bool embedded(const QWidget* w) {
    return KitGeometry::isEmbeddedWindow(w->windowFlags(), w->parentWidget() != nullptr);
}

// Moves a window's top-left to a global point, in its parent's coordinates
// when it is a child widget.
void moveToGlobal(QWidget* w, const QPoint& global) {
    w->move(embedded(w) ? w->parentWidget()->mapFromGlobal(global) : global);
}

QPoint globalTopLeft(const QWidget* w) {
    return embedded(w) ? w->parentWidget()->mapToGlobal(w->pos()) : w->pos();
}

void centreIn(QWidget* w, const QRect& area) {
    moveToGlobal(w, QPoint(area.x() + (area.width() - w->width()) / 2,
                           area.y() + (area.height() - w->height()) / 2));
}

// Where a teacher's window may go: never above the area's top, and at least
// 100 px of it inside the area on the left, right and bottom.
QRect widenedArea(const QRect& area, const QSize& size) {
    return QRect(area.x() - size.width() + kKeptInside, area.y(),
                 area.width() + 2 * size.width() - 2 * kKeptInside,
                 area.height() + size.height() - kKeptInside);
}

// Hidden before the close: a close finds a window its owner keeps hidden
// already hidden and would leave it wanted, so it came back with the owner.
void closeWindow(QWidget* w) {
    w->hide();
    w->close();
}

// The recorded-lesson room that owns the tool: the session's window, when
// it is that room.
bool ownerIsStudyRoom(QObject* owner) {
    IClassroomWindow* window = IClassroomWindow::current();
    return CKtVoCore::instance()->isRECRoom() && owner && window && !window->isLiveClassroom() &&
           IClassroomWindow::currentObject() == owner;
}

// A new window of the answer tool over its owner, with its drag strip.
template <typename T>
CAnswerMachineManager::Window<T>* makeWindow(QObject* owner, int strip) {
    auto* window = new CAnswerMachineManager::Window<T>(ownerWidget(owner));
    window->setMoveAreaHeight(strip);
    return window;
}

// A student's panel in its band, as high as the panel, 30 px above the
// area's bottom: centred in it, at its top; the window moves with the band.
template <typename W>
void showInBand(W* panel, const QRect& area) {
    const QRect band(area.x(), area.y() + area.height() - panel->height() - kPanelLift,
                     area.width(), panel->height());
    panel->setLimitRect(band, true);
    moveToGlobal(panel, QPoint(band.x() + (band.width() - panel->width()) / 2, band.y()));
    panel->show();
}

QString placeText(const QWidget* w) {
    const QPoint at = globalTopLeft(w);
    return QStringLiteral("%1,%2 %3x%4").arg(at.x()).arg(at.y()).arg(w->width()).arg(w->height());
}

}  // namespace

CAnswerMachineManager::CAnswerMachineManager() {
    registerQuizMetaTypes();
}

CAnswerMachineManager::~CAnswerMachineManager() = default;

CAnswerMachineManager* CAnswerMachineManager::instance() {
    static CAnswerMachineManager manager;
    return &manager;
}

// ---- Question setting

void CAnswerMachineManager::showQuestionSetting(const QRect& area, const QuestionCategory& mode,
                                                QObject* owner) {
    if (!m_questionSetting) {
        // An AI lesson's tutor follows the recorded teacher: the window stays put.
        auto* window = makeWindow<FormQuestionSetting>(
            owner, CKtVoCore::instance()->isAILessonTutor() ? 0 : kTeacherStrip);
        m_questionSetting = window;
        centreIn(window, area);
        if (ownerIsStudyRoom(owner))
            IClassroomWindow::connectToCurrent(
                window, &FormQuestionSetting::sigStartAnswer,
                [](IClassroomWindow* room) { room->onAnswerStart(); });
    }
    if (!m_questionSetting) return;
    if (mode != QuestionCategory::SINGLE && mode != QuestionCategory::COMPOUND &&
        mode != QuestionCategory::NONE)
        qWarning().noquote() << QStringLiteral(
                                    "question setting: unknown category %1, "
                                    "the single page shows")
                                    .arg(static_cast<int>(mode));
    m_questionSetting->setLimitRect(widenedArea(area, m_questionSetting->size()), false);
    m_questionSetting->setMode(mode == QuestionCategory::COMPOUND);
    m_questionSetting->show();
    qInfo().noquote()
        << QStringLiteral("question setting shown at %1").arg(placeText(m_questionSetting));
}

void CAnswerMachineManager::closeQuestionSetting() {
    if (!m_questionSetting) return;
    // Deletes itself on close.
    closeWindow(m_questionSetting);
    m_questionSetting = nullptr;
}

void CAnswerMachineManager::lowerQuestionSetting() {
    if (m_questionSetting) m_questionSetting->lower();
}

// ---- Answer result

void CAnswerMachineManager::showAnswerResult(const QRect& area, const AnswerState& state,
                                             QObject* owner) {
    if (!m_answerResult) {
        auto* window = makeWindow<FormAnswerResult>(owner, kTeacherStrip);
        m_answerResult = window;
        centreIn(window, area);
        if (ownerIsStudyRoom(owner))
            IClassroomWindow::connectToCurrent(window, &FormAnswerResult::sigAnswerEnd,
                                               [](IClassroomWindow* room) { room->onAnswerEnd(); });
    }
    if (!m_answerResult) return;
    m_answerResult->prepareQuestion();
    m_answerResult->setAnswerState(state, true);
    m_answerResult->setLimitRect(widenedArea(area, m_answerResult->size()), false);
    m_answerResult->show();
    qInfo().noquote() << QStringLiteral("answer result shown at %1").arg(placeText(m_answerResult));
}

void CAnswerMachineManager::closeAnswerResult() {
    // Only hidden: the next show brings it back where it was.
    if (m_answerResult) closeWindow(m_answerResult);
}

void CAnswerMachineManager::releaseAnswerResult() {
    if (!m_answerResult) return;
    closeWindow(m_answerResult);
    m_answerResult->deleteLater();
    m_answerResult = nullptr;
}

bool CAnswerMachineManager::isAnswerResultVisible() const {
    return m_answerResult && m_answerResult->isVisible();
}

void CAnswerMachineManager::endAnswerResult() {
    if (m_answerResult) m_answerResult->showQuestionEnded();
}

void CAnswerMachineManager::lowerAnswerResult() {
    if (m_answerResult) m_answerResult->lower();
}

// ---- Answer panel

void CAnswerMachineManager::showAnswerPanel(const QRect& area, int questionIndex, QObject* owner) {
    if (!m_answerPanel) m_answerPanel = makeWindow<CAnswerPanel>(owner, 0);
    if (!m_answerPanel) return;
    // The panel may change its width for the question: placed afterwards.
    m_answerPanel->showQuestion(questionIndex < 1 ? 1 : questionIndex);
    showInBand(m_answerPanel.data(), area);
    qInfo().noquote() << QStringLiteral("answer panel shown at %1").arg(placeText(m_answerPanel));
}

void CAnswerMachineManager::recenterAnswerPanel() {
    if (!m_answerPanel) return;
    const QRect limit = m_answerPanel->limitRect();
    moveToGlobal(m_answerPanel,
                 QPoint(limit.x() + (limit.width() - m_answerPanel->width()) / 2, limit.y()));
}

void CAnswerMachineManager::saveAnswerPanelDraft() {
    if (m_answerPanel) m_answerPanel->saveDraft();
}

void CAnswerMachineManager::closeAnswerPanel() {
    if (!m_answerPanel) return;
    // Deletes itself on close.
    closeWindow(m_answerPanel);
    m_answerPanel = nullptr;
}

void CAnswerMachineManager::raiseAnswerPanel() {
    if (m_answerPanel) m_answerPanel->raise();
}

void CAnswerMachineManager::lowerAnswerPanel() {
    if (m_answerPanel) m_answerPanel->lower();
}

// ---- Published-answer panel

void CAnswerMachineManager::showPublishPanel(const QRect& area, int questionIndex, QObject* owner) {
    if (!m_publishPanel) m_publishPanel = makeWindow<CPublishPanel>(owner, 0);
    if (!m_publishPanel) return;
    m_publishPanel->showQuestion(questionIndex < 1 ? 1 : questionIndex);
    showInBand(m_publishPanel.data(), area);
}

void CAnswerMachineManager::closePublishPanel() {
    if (!m_publishPanel) return;
    // Never shown again: deleted now rather than left hidden for the lesson.
    closeWindow(m_publishPanel);
    m_publishPanel->deleteLater();
    m_publishPanel = nullptr;
}

void CAnswerMachineManager::lowerPublishPanel() {
    if (m_publishPanel) m_publishPanel->lower();
}

// ---- Minimised bar

void CAnswerMachineManager::showPanelBar(const QRect& area, const PanelType& state,
                                         const QString& title, QObject* owner) {
    if (!m_panelBar) m_panelBar = makeWindow<CPanelBar>(owner, 0);
    if (!m_panelBar) return;
    m_panelBar->setPanelState(state);
    m_panelBar->setTitle(title);
    m_panelBar->setLimitRect(area, true);
    moveToGlobal(m_panelBar, QPoint(area.x() + (area.width() - m_panelBar->width()) / 2, area.y()));
    m_panelBar->show();
}

void CAnswerMachineManager::closePanelBar() {
    if (!m_panelBar) return;
    // Never shown again, like the published-answer panel.
    closeWindow(m_panelBar);
    m_panelBar->deleteLater();
    m_panelBar = nullptr;
}

void CAnswerMachineManager::lowerPanelBar() {
    if (m_panelBar) m_panelBar->lower();
}

// ---- Recorded-lesson room

void CAnswerMachineManager::startRecAnswer(int recordSecond) {
    if (!CKtVoCore::instance()->isRECRoom() || !m_questionSetting) return;
    m_recAnswerStartTime = recordSecond;
    // As the server's sequence number does in a live room.
    m_questionSetting->showAnswerResult(1);
}

void CAnswerMachineManager::pauseRecAnswerTiming(bool paused) {
    if (CKtVoCore::instance()->isRECRoom() && m_answerResult)
        m_answerResult->setTimingPaused(paused);
}

void CAnswerMachineManager::endRecAnswer() {
    if (!CKtVoCore::instance()->isRECRoom() || !m_answerResult) return;
    m_recAnswerStartTime = 0;
    m_answerResult->showQuestionEnded();
}

void CAnswerMachineManager::setRecAnswerEnabled(bool enabled) {
    if (CKtVoCore::instance()->isRECRoom() && m_answerResult)
        m_answerResult->setAnotherQuestionEnabled(enabled);
}

void CAnswerMachineManager::clearRecAnswer() {
    releaseAnswerResult();
    closeQuestionSetting();
    m_recAnswerStartTime = 0;
}

// ---- The windows

FormQuestionSetting* CAnswerMachineManager::questionSetting() const {
    return m_questionSetting.data();
}
FormAnswerResult* CAnswerMachineManager::answerResult() const {
    return m_answerResult.data();
}
CAnswerPanel* CAnswerMachineManager::answerPanel() const {
    return m_answerPanel.data();
}
CPublishPanel* CAnswerMachineManager::publishPanel() const {
    return m_publishPanel.data();
}
CPanelBar* CAnswerMachineManager::panelBar() const {
    return m_panelBar.data();
}
