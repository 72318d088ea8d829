// The handlers' entry points to the feature hub and the brief messages, and
// the accessors the handler suites use.
#include "aulinmainwindow.h"

#include "cbriefcoveredmsgwidget.h"
#include "ccameradisplaywidget.h"
#include "cformagreeswitchtotutor.h"
#include "cformswitchtotutor.h"
#include "core/signalpayloads.h"
#include "ktmessagebox.h"
#include "signalpayloadcast.h"
#include "uifeatures.h"
#include "windowcalllog.h"

#include <QDebug>

void CAulinMainWindow::showBriefCoveredMsgWidget(int type, int value, const QString& text,
                                                 const QString& extra) {
    logWindowCall("showBriefCoveredMsgWidget", type, value, text, extra);
    BriefCoveredMsg msg;
    msg.type = type;
    msg.value = value;
    msg.text = text;
    msg.extraText = extra;
    showBriefCoveredMsgWidget(msg);
}
void CAulinMainWindow::emitAnswerState(int state) {
    logWindowCall("emitAnswerState", state);
    emit Uifeatures::instance()->sigUpdateAnswerState(static_cast<AnswerState>(state));
}
void CAulinMainWindow::emitEndQuestion(int seq) {
    logWindowCall("emitEndQuestion", seq);
    emit Uifeatures::instance()->sigEndQuestion(seq);
}
// The quiz's statistics go out whole, by the kind their code carries; the
// handler frees the payload after these direct emissions.
void CAulinMainWindow::emitAnswerStatistics(const void* payload, SignalEventType code) {
    logWindowCall("emitAnswerStatistics", static_cast<int>(code), payload);
    Uifeatures* hub = Uifeatures::instance();
    void* data = const_cast<void*>(payload);
    if (auto* statistics = payloadAs<QuestionStatistics>(code, data))
        emit hub->sigUpdateAnswerStatistics(*statistics);
    else if (auto* list = payloadAs<QuestionStatisticsList>(code, data))
        emit hub->sigUpdateAnswerStatisticsList(*list);
    else if (auto* page = payloadAs<QuestionResultPage>(code, data))
        emit hub->sigUpdateAnswerResultPage(*page);
    else
        qWarning() << "emitAnswerStatistics: code" << static_cast<int>(code)
                   << "carries no quiz statistics";
}
void CAulinMainWindow::openDeviceCheck() {
    logWindowCall("openDeviceCheck", QStringLiteral("deviceTest"), true);
    Uifeatures::instance()->onHandleSysMenu(QStringLiteral("deviceTest"), true);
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
