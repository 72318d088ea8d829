#include "cclassroomexammanager.h"

#include "cexamsettingmenu.h"
#include "formclassroomexam.h"
#include "formcorrectingpanel.h"
#include "formexamcorrecting.h"
#include "quizplacement.h"
#include "limitmoveposwidget.h"
#include "session/ktvocore.h"
#include "toolcontrolwidget.h"

#include <QCursor>
#include <QWidget>

namespace {

// The three exam windows' drag strip.
constexpr int kExamStrip = 50;
// At least this much of an exam window stays in the area.
constexpr int kExamKeptInside = 100;
// The menu's bottom rows overlap the button's top.
constexpr int kMenuOverlap = 3;
// Pulled in from the main window's right edge.
constexpr int kMenuEdgeGap = 10;

// Where an exam window may be dragged: never above the area's top, and at
// least 100 px of it inside the area on the left, right and bottom.
QRect examLimit(const QRect& area, const QSize& size) {
    QRect limit = area;
    limit.setLeft(area.x() - (size.width() - kExamKeptInside));
    limit.setWidth(area.width() + 2 * size.width() - 2 * kExamKeptInside);
    limit.setHeight(area.height() + size.height() - kExamKeptInside);
    return limit;
}

// Made on first use over the caller and centred in the area; every show then
// sets the limit (the window stays where it is), hands the data and shows it.
template <typename T, typename Hand>
void showExamWindow(QPointer<CClassroomExamManager::Window<T>>& slot, const QRect& area,
                    QWidget* parent, Hand hand) {
    if (!slot) {
        auto* window = new CClassroomExamManager::Window<T>(parent);
        window->setMoveAreaHeight(kExamStrip);
        QuizPlacement::centreIn(window, area);
        slot = window;
    }
    if (!slot) return;
    slot->setLimitRect(examLimit(area, slot->size()), false);
    hand(slot.data());
    slot->show();
}

// Hidden before the close: a close finds a window its parent keeps hidden
// already hidden and would leave it wanted, so it came back with the parent.
// Each window deletes itself on close.
template <typename W>
void closeExamWindow(QPointer<W>& slot) {
    if (!slot) return;
    W* window = slot.data();
    slot = nullptr;
    window->hide();
    window->close();
}

}  // namespace

CClassroomExamManager::~CClassroomExamManager() = default;

CClassroomExamManager* CClassroomExamManager::instance() {
    static CClassroomExamManager manager;
    return &manager;
}

// ---- Exam window

void CClassroomExamManager::showClassroomExam(const ExamSettingInfo& exams,
                                              const QRect& globalArea, QWidget* parent) {
    showExamWindow(m_classroomExamWindow, globalArea, parent,
                   [&exams](FormClassroomExam* w) { w->setExamSettingInfo(exams); });
}

void CClassroomExamManager::updateExamData(const ExamRecordInfo& records) {
    if (m_classroomExamWindow) m_classroomExamWindow->updateExamRecords(records);
}

void CClassroomExamManager::closeClassroomExam() {
    closeExamWindow(m_classroomExamWindow);
}

void CClassroomExamManager::raiseClassroomExam() {
    if (m_classroomExamWindow) m_classroomExamWindow->raise();
}

FormClassroomExam* CClassroomExamManager::classroomExam() const {
    return m_classroomExamWindow.data();
}

// ---- Exam setting menu

void CClassroomExamManager::showExamSettingMenu(const QRect& buttonRect) {
    QWidget* main = qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow());
    if (!m_examSettingMenu) m_examSettingMenu = new CExamSettingMenu(main);
    if (!m_examSettingMenu) return;
    CExamSettingMenu* menu = m_examSettingMenu.data();
    menu->updateExamInfo();
    menu->show();
    const int w = menu->width();
    int x = buttonRect.left() - (w - buttonRect.width()) / 2;
    if (main) {
        const QRect r(main->mapToGlobal(QPoint(0, 0)), main->size());
        if (r.right() < x + w && r.right() - w - kMenuEdgeGap > 0) x = r.right() - w - kMenuEdgeGap;
    }
    // Above the button even where that leaves part of it off the screen.
    menu->move(x, buttonRect.top() - menu->height() + kMenuOverlap);
}

void CClassroomExamManager::closeExamSettingMenu() {
    if (!m_examSettingMenu) return;
    CExamSettingMenu* menu = m_examSettingMenu.data();
    m_examSettingMenu = nullptr;
    // Stays a hidden child of the main window.
    menu->close();
}

CExamSettingMenu* CClassroomExamManager::examSettingMenu() const {
    return m_examSettingMenu.data();
}

bool CClassroomExamManager::isCursorOnExamSettingMenu() const {
    if (!m_examSettingMenu) return false;
    return m_examSettingMenu->rect().contains(m_examSettingMenu->mapFromGlobal(QCursor::pos()));
}

// ---- Correcting windows

void CClassroomExamManager::showExamCorrecting(const BlankAnswerInfo& info, const QRect& area,
                                               QWidget* parent) {
    showExamWindow(m_examCorrectingWindow, area, parent,
                   [&info](FormExamCorrecting* w) { w->setBasicInfo(info); });
}

void CClassroomExamManager::updateExamCorrecting(const ExamCorrectInfo& info) {
    if (m_examCorrectingWindow) m_examCorrectingWindow->updateCorrectInfo(info);
}

void CClassroomExamManager::closeExamCorrecting() {
    closeExamWindow(m_examCorrectingWindow);
}

FormExamCorrecting* CClassroomExamManager::examCorrecting() const {
    return m_examCorrectingWindow.data();
}

void CClassroomExamManager::showCorrectingPanel(const UserAnswerInfo& info, const QRect& area,
                                                QWidget* parent) {
    showExamWindow(m_correctingPanel, area, parent,
                   [&info](FormCorrectingPanel* w) { w->setAnswerList(&info.answers); });
}

void CClassroomExamManager::closeCorrectingPanel() {
    closeExamWindow(m_correctingPanel);
}

FormCorrectingPanel* CClassroomExamManager::correctingPanel() const {
    return m_correctingPanel.data();
}
