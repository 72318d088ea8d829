/*
 * Holds the current self-study room and takes the chosen tasks from preparation to the start
 * request. tryStartStudyRoom asks by signal for one missing task at a time; the setters that
 * report a task ready call it again until it can send the start through CSocketControl. The
 * applied start or room report then fills m_currentRoom, which the status queries read. Some flags
 * are kept in CKtVoCore as well, so a change of the room has to update both. The task windows come
 * from installed makers and are tracked by guarded pointers.
 */
#include "cstudyroommanager.h"

#include "core/csocketcontrol.h"
#include "session/ktvocore.h"

#include <QCursor>
#include <QDebug>
#include <QLatin1String>
#include <QWidget>

#include <utility>

namespace {

// The menu's gap to the right of the tool panel's button.
constexpr int kMenuGap = 4;

// One set for the whole process, built on first use and handed out by reference, so an installed
// set is seen by later shows. Until then its functions are empty, which canMake and the tests
// before the optional calls rely on.
CStudyRoomManager::TaskWindowMakers& taskWindowMakers() {
    static CStudyRoomManager::TaskWindowMakers makers;
    return makers;
}

// "x,y wxh" of a window on the screen.
QString screenPlace(const QWidget* w) {
    const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

bool canMake(const std::function<QWidget*(QWidget*)>& maker, const char* name) {
    if (maker) return true;
    qWarning().noquote() << QLatin1String(name) << "not shown: no task windows are installed";
    return false;
}

// Made on first use over the caller and centred in the area; every show then
// sets the limit (the window stays where it is) and shows it.
void showTaskWindow(QPointer<QWidget>& slot, const std::function<QWidget*(QWidget*)>& maker,
                    const QRect& area, QWidget* parent, const char* name,
                    const std::function<void(QWidget*)>& beforeShow) {
    // The guarded pointer turns null when the window is deleted, so the next show makes a new one
    // instead of touching the old.
    if (!slot) {
        if (!canMake(maker, name)) return;
        QWidget* window = maker(parent);
        // The maker has to return a window that already has its size, since the centring is worked
        // out from it here.
        window->move(CStudyRoomManager::taskWindowTopLeft(area, window->size()));
        slot = window;
    }
    QWidget* window = slot.data();
    const auto& makers = taskWindowMakers();
    // Worked out again at each show, because the area or the window's size may differ from the
    // last time.
    if (makers.setDragLimit) makers.setDragLimit(window, CStudyRoomManager::taskWindowLimit(area, window->size()));
    if (beforeShow) beforeShow(window);
    window->show();
    qInfo().noquote() << QLatin1String(name) << "shown at" << screenPlace(window);
}

// Hidden before the close: a close finds a window its parent keeps hidden
// already hidden and would leave it wanted. Each window deletes itself on close.
void closeTaskWindow(QPointer<QWidget>& slot) {
    if (!slot) return;
    QWidget* window = slot.data();
    // Emptied before the hide and the close, so that code run by either already finds no window
    // here, and a show made from there builds a new one.
    slot = nullptr;
    window->hide();
    window->close();
}

// The texts exchanged with the server and the page; compared in any case.
const QLatin1String kStudyRoomStart("START");
const QLatin1String kStudyRoomClose("CLOSE");
const QLatin1String kStudyRoomUiOpen("UI_OPEN");
const QLatin1String kStudyRoomUiEnd("UI_END");

bool isStudyRoomText(const QString& text, QLatin1String expected) {
    return text.compare(expected, Qt::CaseInsensitive) == 0;
}

// -1 means none; anything lower comes from a broken payload and reads as none.
int studyRoomPayloadId(int id, const char* what) {
    if (id >= -1) return id;
    qWarning() << "== CStudyRoomManager: bad" << what << "id" << id << ", read as none";
    return -1;
}

// Only the current room's own id names it; without a room nothing does.
bool namesCurrentStudyRoom(int studyRoomId, int currentId, const char* operation) {
    if (studyRoomId != -1 && studyRoomId == currentId) return true;
    qInfo().noquote() << QStringLiteral("== CStudyRoomManager::%1").arg(QLatin1String(operation))
                      << studyRoomId << "is not room" << currentId;
    return false;
}

void warnUnknownStudyRoomText(const char* what, const QString& text, QLatin1String a,
                              QLatin1String b) {
    // An empty text passes without a warning. The warning is all that happens: the caller still
    // stores the unknown text, and the status queries then answer false for it.
    if (!text.isEmpty() && !isStudyRoomText(text, a) && !isStudyRoomText(text, b))
        qWarning() << "== CStudyRoomManager: unknown" << what << text;
}

}  // namespace

CStudyRoomManager* CStudyRoomManager::instance() {
    static CStudyRoomManager manager;
    return &manager;
}

// Clears the manager's state and the core's flags together, so neither still reports a room the
// other has forgotten. m_currentRoom goes last, after the log has used its id. m_checkInfo and
// m_basicInfo are left alone.
void CStudyRoomManager::reset() {
    qInfo() << "== CStudyRoomManager::reset room" << m_currentRoom.studyRoomId;
    CKtVoCore* core = CKtVoCore::instance();
    core->setInSelfStudyRoom(false);
    core->setInSelfStudyRoomExam(false);
    m_studentInMicroLesson = false;
    m_studentInExam = false;
    m_studyExamId = 0;
    m_prepareInfo.clear();
    m_startInfo.clear();
    core->m_studyRoomData.clear();
    core->setSelfStudyRoomUIOpen(false);
    m_currentRoom.clear();
}

// Changes the core's flag only; m_currentRoom keeps its status, so isStudyRoomStarted does not
// follow this call.
void CStudyRoomManager::setInSelfStudyRoom(bool in) {
    CKtVoCore::instance()->setInSelfStudyRoom(in);
}

void CStudyRoomManager::setInSelfStudyRoomExam(bool in) {
    CKtVoCore::instance()->setInSelfStudyRoomExam(in);
}

bool CStudyRoomManager::isInSelfStudyRoomExam() const {
    return CKtVoCore::instance()->isInSelfStudyRoomExam();
}

void CStudyRoomManager::applyStudyRoomStart(const StartStudyRoomAck* ack) {
    int roomId = -1;
    int microLessonId = -1;
    int examId = -1;
    if (ack) {
        // Ids are checked before the room is cleared, so that a start without one can still leave
        // the old room in place. For example, ids -5, -1 and -1 all read as none and end in the
        // early return, while -1, 7 and -1 go on with micro lesson 7.
        roomId = studyRoomPayloadId(ack->studyRoomId, "room");
        microLessonId = studyRoomPayloadId(ack->microLessonId, "micro lesson");
        examId = studyRoomPayloadId(ack->studyExamId, "exam");
        // The server started nothing: the room and the chosen tasks stay.
        if (roomId == -1 && microLessonId == -1 && examId == -1) {
            qWarning() << "== CStudyRoomManager::applyStudyRoomStart: no id in the start,"
                       << "room" << m_currentRoom.studyRoomId << "kept";
            return;
        }
    }
    m_currentRoom.clear();
    if (!ack) {
        qInfo() << "== CStudyRoomManager::applyStudyRoomStart: no start";
        return;
    }
    qInfo() << "== CStudyRoomManager::applyStudyRoomStart" << roomId << microLessonId << examId;
    CKtVoCore* core = CKtVoCore::instance();
    core->setInSelfStudyRoom(true);
    // The choice is used up once the start has arrived; kept, it would make a later
    // tryStartStudyRoom ask for the same tasks again.
    m_checkInfo.clear();
    m_currentRoom.status = kStudyRoomStart;
    m_currentRoom.uiStatus = kStudyRoomUiOpen;
    m_currentRoom.studyRoomId = roomId;
    // An id of 0 is stored but does not count as existing, while the status queries turn down only
    // -1.
    m_currentRoom.selfStudy.exist = roomId > 0;
    m_currentRoom.microLesson.update(microLessonId);
    m_currentRoom.studyRoomExam.id = examId;
    m_currentRoom.studyRoomExam.exist = examId > 0;
    core->setSelfStudyRoomUIOpen(true);
}

void CStudyRoomManager::applyStudyRoomInfo(const CurrentStudyRoomInfo* info) {
    // Cleared before the checks: a report replaces the room completely, so a null one or one with
    // a bad id leaves none behind. An empty start acknowledgement, in contrast, keeps the old
    // room.
    m_currentRoom.clear();
    if (!info) {
        qInfo() << "== CStudyRoomManager::applyStudyRoomInfo: no room";
        return;
    }
    // A room record without a usable id is no room at all.
    if (info->studyRoomId < -1) {
        qWarning() << "== CStudyRoomManager::applyStudyRoomInfo: bad room id" << info->studyRoomId
                   << ", no room";
        return;
    }
    qInfo() << "== CStudyRoomManager::applyStudyRoomInfo" << info->studyRoomId << info->status
            << info->uiStatus;
    warnUnknownStudyRoomText("status", info->status, kStudyRoomStart, kStudyRoomClose);
    warnUnknownStudyRoomText("UI status", info->uiStatus, kStudyRoomUiOpen, kStudyRoomUiEnd);
    CKtVoCore* core = CKtVoCore::instance();
    core->setInSelfStudyRoom(isStudyRoomText(info->status, kStudyRoomStart));
    m_currentRoom.status = info->status;
    m_currentRoom.uiStatus = info->uiStatus;
    m_currentRoom.studyRoomId = info->studyRoomId;
    // The report is const, so its lesson and exam are copied and their ids corrected before they
    // update the room.
    MicroLessonInfo lesson = info->microLesson;
    lesson.id = studyRoomPayloadId(lesson.id, "micro lesson");
    m_currentRoom.microLesson.update(lesson);
    StudyRoomExamInfo exam = info->studyRoomExam;
    exam.id = studyRoomPayloadId(exam.id, "exam");
    m_currentRoom.studyRoomExam.update(exam);
    m_currentRoom.selfStudy.update(info->selfStudy);
    // Has to follow the assignments above, since isStudyRoomUIOpen reads the id and UI status just
    // stored in m_currentRoom.
    core->setSelfStudyRoomUIOpen(isStudyRoomUIOpen());
}

// Only the status changes. The id and the UI status stay, so the room can be closed while its UI
// is still open, until endStudyRoomUI is called with the same id.
void CStudyRoomManager::closeStudyRoom(int studyRoomId) {
    if (!namesCurrentStudyRoom(studyRoomId, m_currentRoom.studyRoomId, "closeStudyRoom")) return;
    m_currentRoom.status = kStudyRoomClose;
    CKtVoCore::instance()->setInSelfStudyRoom(false);
}

void CStudyRoomManager::reopenStudyRoomUI(int studyRoomId) {
    if (!namesCurrentStudyRoom(studyRoomId, m_currentRoom.studyRoomId, "reopenStudyRoomUI")) return;
    m_currentRoom.uiStatus = kStudyRoomUiOpen;
    CKtVoCore::instance()->setSelfStudyRoomUIOpen(true);
}

void CStudyRoomManager::endStudyRoomUI(int studyRoomId) {
    if (!namesCurrentStudyRoom(studyRoomId, m_currentRoom.studyRoomId, "endStudyRoomUI")) return;
    m_currentRoom.uiStatus = kStudyRoomUiEnd;
    CKtVoCore::instance()->setSelfStudyRoomUIOpen(false);
}

// Not the opposite of isStudyRoomClosed: without a room, or with an unknown status text, both are
// false.
bool CStudyRoomManager::isStudyRoomStarted() const {
    return m_currentRoom.studyRoomId != -1 &&
           isStudyRoomText(m_currentRoom.status, kStudyRoomStart);
}

bool CStudyRoomManager::isStudyRoomClosed() const {
    return m_currentRoom.studyRoomId != -1 &&
           isStudyRoomText(m_currentRoom.status, kStudyRoomClose);
}

bool CStudyRoomManager::isStudyRoomUIOpen() const {
    return m_currentRoom.studyRoomId != -1 &&
           isStudyRoomText(m_currentRoom.uiStatus, kStudyRoomUiOpen);
}

bool CStudyRoomManager::isStudyRoomUIEnded() const {
    return m_currentRoom.studyRoomId != -1 &&
           isStudyRoomText(m_currentRoom.uiStatus, kStudyRoomUiEnd);
}

void CStudyRoomManager::setStudyExamPaper(const QString& typeText, const QString& typeCode,
                                          int durationSeconds, int templateId) {
    qInfo() << "== CStudyRoomManager::setStudyExamPaper" << typeText << typeCode << durationSeconds
            << templateId;
    // Only the paper's fields are written; the exam's id and exist flag keep their values.
    StudyRoomExamInfo& exam = m_currentRoom.studyRoomExam;
    exam.paperType = typeText;
    exam.paperName = typeCode;
    exam.paperValue = durationSeconds;
    exam.paperId = templateId;
}

// Drops the chosen micro lectures, which the core holds, and the exam with its paper. The need
// flags in m_checkInfo are not touched.
void CStudyRoomManager::clearStudyTasks() {
    CKtVoCore::instance()->m_studyRoomData.clear();
    m_currentRoom.studyRoomExam.clear();
}

// Runs again after each prepared task, and each run either emits one signal or sends the start.
// With both tasks needed, the first run asks for the micro lectures, setMicroLectureReady causes
// the second, which asks for the paper, and setStudyExamReady causes the third, which sends.
void CStudyRoomManager::tryStartStudyRoom() {
    if (!m_prepareInfo.freeStudyReady && m_checkInfo.useFreeStudy)
        m_prepareInfo.freeStudyReady = true;
    // Micro lectures first, then the paper, then the request.
    if (m_checkInfo.needMicroLesson && !m_prepareInfo.microLessonReady) {
        qInfo() << "== CStudyRoomManager::tryStartStudyRoom: prepare the micro lectures";
        emit sigPrepareMicroLecture();
        return;
    }
    if (m_checkInfo.needExam && !m_prepareInfo.examReady) {
        qInfo() << "== CStudyRoomManager::tryStartStudyRoom: prepare the exam paper";
        emit sigPrepareSelfStudyExam();
        return;
    }
    CKtVoCore* core = CKtVoCore::instance();
    StartStudyRoomInfo start;
    // Only a needed task passes its id on, so an id left in m_startInfo by a task no longer chosen
    // is not sent. What was picked for such a task is dropped as well.
    if (m_checkInfo.needMicroLesson) {
        start.isMicroLessonReady = true;
        start.microLessonId = m_startInfo.microLessonId;
    } else {
        core->m_studyRoomData.clear();
    }
    if (m_checkInfo.needExam) {
        start.isDoorExamReady = true;
        start.doorExamId = m_startInfo.doorExamId;
    } else {
        m_currentRoom.studyRoomExam.clear();
    }
    qInfo() << "== CStudyRoomManager::tryStartStudyRoom: start" << start.microLessonId
            << start.doorExamId;
    CSocketControl::instance()->startStudyRoom(start);
    // Without this the next start would find the tasks still marked ready, skip their preparation
    // and send the old ids.
    clearPrepareInfo(true);
}

// With false only the progress is forgotten, and the ids in m_startInfo stay.
void CStudyRoomManager::clearPrepareInfo(bool alsoStartInfo) {
    m_prepareInfo.clear();
    if (alsoStartInfo) m_startInfo.clear();
}

void CStudyRoomManager::setMicroLectureReady(bool ready, int microLessonId) {
    qInfo() << "== CStudyRoomManager::setMicroLectureReady" << ready << microLessonId;
    m_startInfo.isMicroLessonReady = ready;
    m_startInfo.microLessonId = microLessonId;
    // Marked before the call below; otherwise tryStartStudyRoom would ask for the micro lectures
    // again instead of moving on.
    m_prepareInfo.microLessonReady = true;
    tryStartStudyRoom();
}

void CStudyRoomManager::setStudyExamReady(bool ready, int examId) {
    qInfo() << "== CStudyRoomManager::setStudyExamReady" << ready << examId;
    m_startInfo.isDoorExamReady = ready;
    m_startInfo.doorExamId = examId;
    m_prepareInfo.examReady = true;
    tryStartStudyRoom();
}

void CStudyRoomManager::setTaskWindowMakers(TaskWindowMakers makers) {
    taskWindowMakers() = std::move(makers);
}

// Half of the spare room goes on each side: 400x300 in a 1000x800 area at (0,0) opens at
// (300,250). A window larger than the area gets a negative offset and sticks out evenly, apart
// from rounding.
QPoint CStudyRoomManager::taskWindowTopLeft(const QRect& area, const QSize& size) {
    return QPoint(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

QRect CStudyRoomManager::taskWindowLimit(const QRect& area, const QSize& size) {
    // Dragged until 100 px of it are left over the area at the left, right
    // and bottom, never above the area's top.
    return QRect(area.left() - size.width() + 100, area.top(), area.width() + 2 * size.width() - 200,
                 area.height() + size.height() - 100);
}

// The menu's bottom lines up with the button's, so it grows upwards: a 40x30 button at (10,500)
// puts a 200x120 menu at (54,410). Left plus width is used because QRect::right() is one pixel
// less.
QPoint CStudyRoomManager::settingMenuTopLeft(const QRect& buttonRect, const QSize& menuSize) {
    return QPoint(buttonRect.left() + buttonRect.width() + kMenuGap,
                  buttonRect.top() + buttonRect.height() - menuSize.height());
}

void CStudyRoomManager::showStudyTaskSetting(const QRect& area, QWidget* parent) {
    showTaskWindow(m_taskSetting, taskWindowMakers().studyTaskSetting, area, parent, "study task setting", {});
}

void CStudyRoomManager::closeStudyTaskSetting() {
    closeTaskWindow(m_taskSetting);
}

void CStudyRoomManager::showStudySettingMenu(const QRect& buttonRect) {
    if (!m_settingMenu) {
        const auto& maker = taskWindowMakers().studySettingMenu;
        if (!canMake(maker, "study setting menu")) return;
        // The cast gives null when the main window is missing or no widget, and the maker then
        // gets no parent.
        m_settingMenu = maker(qobject_cast<QWidget*>(CKtVoCore::instance()->mainWindow()));
    }
    QWidget* menu = m_settingMenu.data();
    // Shown before it is placed: a widget never resized gets its size on the first show, and the
    // position depends on the menu's height.
    menu->show();
    menu->move(settingMenuTopLeft(buttonRect, menu->size()));
}

void CStudyRoomManager::closeStudySettingMenu() {
    if (m_settingMenu) {
        QWidget* menu = m_settingMenu.data();
        m_settingMenu = nullptr;
        menu->close();
        // Forgotten, it would stay a hidden child of the main window.
        menu->deleteLater();
    }
    // Runs even when no menu was open, so a call to this always drops the picked lectures and
    // paper.
    clearStudyTasks();
}

bool CStudyRoomManager::isCursorInStudySettingMenu() const {
    if (!m_settingMenu) return false;
    // The cursor position is global and rect() is in the menu's own coordinates, so the point is
    // mapped first.
    return m_settingMenu->rect().contains(m_settingMenu->mapFromGlobal(QCursor::pos()));
}

void CStudyRoomManager::showMicroLectureSetting(const QRect& area, QWidget* parent) {
    // The list is asked for at every show, also while the window is open.
    const auto& makers = taskWindowMakers();
    showTaskWindow(m_microLectureSetting, makers.microLectureSetting, area, parent, "micro lecture setting",
                   makers.microLectureShown);
}

void CStudyRoomManager::closeMicroLectureSetting() {
    closeTaskWindow(m_microLectureSetting);
}
