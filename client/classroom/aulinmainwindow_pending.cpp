// What the event handlers call of the window's layout, operations, overlays
// and feature hub while those are being written elsewhere: each member logs
// one line "pending CAulinMainWindow::<member>(<arguments>)" and does nothing
// more. A member goes from here once its own area lands.
#include "aulinmainwindow.h"

#include "ccameradisplaywidget.h"
#include "cformagreeswitchtotutor.h"
#include "cformswitchtotutor.h"
#include "clientupdate.h"
#include "core/signalpayloads.h"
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

void CAulinMainWindow::handleUserPraise(const PraiseInfo& praise) {
    pending("handleUserPraise", praise.praiseType, static_cast<int>(praise.praiseInfos.size()));
}
void CAulinMainWindow::onDetermineEndLesson() {
    pending("onDetermineEndLesson");
}
void CAulinMainWindow::startProcessTest() {
    pending("startProcessTest");
}
void CAulinMainWindow::openDeviceCheck() {
    pending("openDeviceCheck", QStringLiteral("deviceTest"), true);
}
void CAulinMainWindow::showBriefCoveredMsgWidget(int type, int value, const QString& text,
                                                 const QString& extra) {
    pending("showBriefCoveredMsgWidget", type, value, text, extra);
}
void CAulinMainWindow::showSlideMsgWidget(int type) {
    pending("showSlideMsgWidget", type);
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
void CAulinMainWindow::onTableCameraMicStateChange() {
    pending("onTableCameraMicStateChange");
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

void CAulinMainWindow::setStudentCameras(const QList<CCameraDisplayWidget*>& tiles) {
    m_studentCameras = tiles;
}
void CAulinMainWindow::setAiVoiceCameras(const QList<CCameraDisplayWidget*>& cameras) {
    m_aiVoiceCameras = cameras;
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
