// What the event handlers call of the window's layout, operations, overlays
// and feature hub while those are being written elsewhere: each member logs
// one line "pending CAulinMainWindow::<member>(<arguments>)" and does nothing
// more. A member goes from here once its own area lands.
#include "aulinmainwindow.h"

#include "ccameradisplaywidget.h"
#include "cclasssortlistwidget.h"
#include "cformagreeswitchtotutor.h"
#include "cformswitchtotutor.h"
#include "chandsuptoolwidget.h"
#include "clientupdate.h"
#include "core/signalpayloads.h"
#include "crealtimevoicewidget.h"
#include "cstudentlistwidget.h"
#include "cstudenttoolswidget.h"
#include "ctutorinlessontoolpanel.h"
#include "ktmessagebox.h"
#include "standincalls.h"

#include <QDebug>

namespace {

template <typename... A>
void pending(const char* member, const A&... args) {
    const QStringList texts{StandinCalls::text(args)...};
    qInfo().noquote() << QStringLiteral("pending CAulinMainWindow::%1(%2)")
                             .arg(QLatin1String(member), texts.join(QStringLiteral(", ")));
}

}  // namespace

void CAulinMainWindow::showLessonClosedBox() {
    pending("showLessonClosedBox");
}
void CAulinMainWindow::moveCoursewarePage(bool belowTiles) {
    pending("moveCoursewarePage", belowTiles);
}
void CAulinMainWindow::createRealTimeVoiceWidget() {
    if (!m_realTimeVoiceWidget) m_realTimeVoiceWidget = new CRealTimeVoiceWidget(this);
}
void CAulinMainWindow::showCenterTip(const QString& text) {
    pending("showCenterTip", text);
}
void CAulinMainWindow::setCameraPosition(KtUserInfo& user, const QString& position,
                                         const UserOnWallPos& pos) {
    pending("setCameraPosition", user.userId, position, pos.x, pos.y);
}
void CAulinMainWindow::handleUserPraise(const PraiseInfo& praise) {
    pending("handleUserPraise", praise.praiseType, static_cast<int>(praise.praiseInfos.size()));
}
void CAulinMainWindow::handleSwitchToTutorAck(const TutorSwitchInfo& ack) {
    pending("handleSwitchToTutorAck", ack.singleTutor, ack.status,
            static_cast<int>(ack.tutorSwitchInfos.size()));
}
void CAulinMainWindow::assignLecturer(const KtUserInfo& user) {
    pending("assignLecturer", user.userId, user.role);
}
void CAulinMainWindow::closeLessonTools() {
    pending("closeLessonTools");
}
void CAulinMainWindow::startObsPushIfHolder() {
    pending("startObsPushIfHolder");
}
void CAulinMainWindow::showBriefCoveredMsgWidget(int type, int value, const QString& text,
                                                 const QString& extra) {
    pending("showBriefCoveredMsgWidget", type, value, text, extra);
}
void CAulinMainWindow::showSlideMsgWidget(int type) {
    pending("showSlideMsgWidget", type);
}
void CAulinMainWindow::showAnswerPanel(bool show, bool flag) {
    pending("showAnswerPanel", show, flag);
}
void CAulinMainWindow::showPublishPanel(bool show, bool flag) {
    pending("showPublishPanel", show, flag);
}
void CAulinMainWindow::showPanelBar(bool show, int seq, const QString& text) {
    pending("showPanelBar", show, seq, text);
}
void CAulinMainWindow::showAnswerResult(bool show, int state) {
    pending("showAnswerResult", show, state);
}
void CAulinMainWindow::showChatEmotionPanel(bool show) {
    pending("showChatEmotionPanel", show);
}
void CAulinMainWindow::showRandomSelection(bool show, int state, const RandomSelectionInfo* info) {
    pending("showRandomSelection", show, state, info);
}
void CAulinMainWindow::showCompetitiveAnswer(bool show, int state,
                                             const CompetitiveAnswerInfo* info) {
    pending("showCompetitiveAnswer", show, state, info);
}
void CAulinMainWindow::processTeacherOnline(bool online) {
    pending("processTeacherOnline", online);
}
void CAulinMainWindow::processTutorOnline(bool online) {
    pending("processTutorOnline", online);
}
void CAulinMainWindow::syncCourseClock(qint64 startMs) {
    pending("syncCourseClock", startMs);
}
void CAulinMainWindow::setGroupSeatCount(int count) {
    pending("setGroupSeatCount", count);
}
void CAulinMainWindow::onTableCameraMicStateChange() {
    pending("onTableCameraMicStateChange");
}
CCameraDisplayWidget* CAulinMainWindow::findStudentCamera(const QString& userId) const {
    for (CCameraDisplayWidget* tile : m_studentCameras)
        if (tile->userId() == userId) return tile;
    return nullptr;
}
void CAulinMainWindow::tileShowOrHidePlayer(CCameraDisplayWidget* tile, bool visible) {
    pending("tileShowOrHidePlayer", tile ? tile->userId() : QString(), visible);
}
void CAulinMainWindow::tileSetAiVideoMute(CCameraDisplayWidget* tile, bool muted) {
    pending("tileSetAiVideoMute", tile ? tile->userId() : QString(), muted);
}
void CAulinMainWindow::emitAnswerState(int state) {
    pending("emitAnswerState", state);
}
void CAulinMainWindow::emitEndQuestion(int seq) {
    pending("emitEndQuestion", seq);
}
void CAulinMainWindow::emitAnswerStatistics(const void* payload, SignalEventType code) {
    pending("emitAnswerStatistics", static_cast<int>(code), payload);
}
void CAulinMainWindow::onCheckUpdateResult(bool update, bool enterClass) {
    pending("onCheckUpdateResult", update, enterClass);
}
void CAulinMainWindow::onUpdateFinished(bool quit) {
    pending("onUpdateFinished", quit);
}
void CAulinMainWindow::onCourseRequestFinished() {
    pending("onCourseRequestFinished");
}

void CAulinMainWindow::setLessonButtons(QWidget* startLesson, QWidget* endClass,
                                        QWidget* switchToTutor) {
    m_btStartLesson = startLesson;
    m_btEndClass = endClass;
    m_btSwitchToTutor = switchToTutor;
}
void CAulinMainWindow::setStudentWidgets(CStudentListWidget* list, CStudentToolsWidget* tools,
                                         CHandsupToolWidget* handsUp,
                                         CClassSortListWidget* sortList) {
    m_studentListWidget = list;
    m_studentToolsWidget = tools;
    m_handsUpToolWidget = handsUp;
    m_classSortListWidget = sortList;
}
void CAulinMainWindow::setCameras(CCameraDisplayWidget* lecturer,
                                  const QList<CCameraDisplayWidget*>& students) {
    m_lecturerCamera = lecturer;
    m_studentCameras = students;
}
void CAulinMainWindow::setAiVoiceCameras(const QList<CCameraDisplayWidget*>& cameras) {
    m_aiVoiceCameras = cameras;
}
void CAulinMainWindow::setTutorToolPanel(CTutorInLessonToolPanel* panel) {
    m_tutorToolPanel = panel;
}
CFormAgreeSwitchToTutor* CAulinMainWindow::agreeSwitchForm() const {
    return m_formAgreeSwitchToTutor;
}
CFormSwitchToTutor* CAulinMainWindow::switchToTutorForm() const {
    return m_formSwitchToTutor;
}
void CAulinMainWindow::setSwitchToTutorForm(CFormSwitchToTutor* form) {
    m_formSwitchToTutor = form;
}
CKtMessageBox* CAulinMainWindow::teacherReplacedBox() const {
    return m_teacherReplacedBox;
}
CClientUpdate* CAulinMainWindow::clientUpdate() const {
    return m_clientUpdate;
}
