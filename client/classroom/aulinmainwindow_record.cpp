// Handlers of the chain for live-record offsets and the recorded AI lesson,
// the classroom exam, the goods shop, and fill-in-blank corrections and ranks.
#include "aulinmainwindow.h"
#include "signalpayloadcast.h"

#include "canswerrankmanager.h"
#include "ccameradisplaywidget.h"
#include "cclassroomexammanager.h"
#include "cgrouproommanager.h"
#include "classroomtracking.h"
#include "cobspushcontrol.h"
#include "core/csocketcontrol.h"
#include "core/signalpayloads.h"
#include "cspumanager.h"
#include "cstudentlistwidget.h"
#include "cstudyroommanager.h"
#include "cvideopkmanager.h"
#include "net/logredaction.h"
#include "remotemediaurl.h"
#include "session/ktvocore.h"
#include "toastmessage.h"

#include <QDebug>
#include <QTimer>

// Returns false for a code not listed here without touching data, so the payload is still intact
// for another handler. A listed code ends in deletePayload and returns true even when its
// condition fails, so the caller must not use data after a true result. The other handlers in the
// chain keep the same contract.
bool CAulinMainWindow::handleRecordResponse(SignalEventType code, const QString& text, int value,
                                            void* data) {
    CKtVoCore* core = CKtVoCore::instance();
    switch (code) {
        case SignalEventType::RESUME_LIVE_RECORD_ACK:
            // A text that is not a number counts as 0.
            CObsPushControl::instance()->writeRecordStartOffset(text.toLongLong());
            break;
        case SignalEventType::SUSPEND_LIVE_RECORD_ACK:
            // Converted like the start offset: "1500" writes 1500, while an empty or non-numeric
            // text writes 0.
            CObsPushControl::instance()->writeRecordEndOffset(text.toLongLong());
            break;
        case SignalEventType::IMITATION_LIVE_META_ACK:
            // The acknowledgement is just the trigger: applyAiLiveMeta reads the meta from
            // m_courseInfo, so it must be stored there before this code arrives.
            if (value == 0 && core->isAiLesson()) applyAiLiveMeta();
            break;
        case SignalEventType::IMITATION_REFRESH_RTC_INFO:
            // An empty text would wipe the teacher id, so it is refused. The new id is stored
            // before the tile is refreshed, so the refresh works with it.
            if (value == 0 && !text.isEmpty() && core->isAiLesson()) {
                core->m_courseInfo.teacher.userId = text;
                refreshLecturerTile();
            }
            break;
        // Claimed without any action, so the result is still true and the payload is released.
        case SignalEventType::IMITATION_REFRESH_LIVE_PROGRESS:
            break;
        default:
            return false;
    }
    deletePayload(code, data);
    return true;
}

// Chooses by recordDegree how the lecturer of an AI lesson is shown: a recorded video in the
// backup player, or the lecturer tile. Any other degree changes nothing and is not logged.
void CAulinMainWindow::applyAiLiveMeta() {
    CKtVoCore* core = CKtVoCore::instance();
    const CourseInfo& course = core->m_courseInfo;
    // A copy, whereas course refers to the shared state. Changes made to m_courseInfo by the calls
    // below do not reach the values tested here.
    const AiLessonLiveMeta meta = course.aiLiveMeta;
    if (meta.recordDegree == QLatin1String("RAW_RECORD")) {
        // All four conditions must hold before playback starts: an address, the lesson in
        // progress, the realm started and an AI lesson. If one fails, nothing is logged and just
        // the tracking event below is sent.
        if (!meta.liveVideoUrl.isEmpty() && course.progress == QLatin1String("IN_LESSON") &&
            course.realmStage == QLatin1String("LESSON_STARTED") && core->isAiLesson()) {
            if (isRemoteMediaUrl(meta.liveVideoUrl)) {
                startPlayBackupAiLesson(meta.liveVideoUrl, meta.liveProgress);
                // The sign-in overlay goes above the player once it shows.
                QTimer::singleShot(1000, this, &CAulinMainWindow::sigUpSingInWidget);
            } else {
                // The address can carry an access token, so it is redacted before it reaches the
                // log.
                qWarning().noquote() << "startPlayBackupAiLesson: invalid url, not played:"
                                     << KtVoCore::redactAccessToken(meta.liveVideoUrl);
            }
        }
        // Sent for each RAW_RECORD answer, also when the lesson has not started or the address was
        // refused, so it does not prove that a video played.
        ClassroomTracking::track(QStringLiteral("ai_plan_raw_record"));
    } else if (meta.recordDegree == QLatin1String("INTACT_RECORD")) {
        // With the flag set, the media progress is requested with an empty list and an empty
        // string, and the teacher id stays as it is. Without it, the lecturer is shown through the
        // tile under the uid from the meta.
        if (core->m_appConfig.serverConfig.openAiPlayerWin) {
            qInfo() << "==use qtav player";
            CSocketControl::instance()->imitationLiveMediaProgress(QList<QString>(), QString());
        } else {
            qInfo() << "==use agora player";
            // A uid of 0 or less keeps the present teacher id. A uid of 4021 becomes the string
            // "4021", because user ids are held as text.
            if (meta.rtcLecturerUid > 0)
                core->m_courseInfo.teacher.userId = QString::number(meta.rtcLecturerUid);
            refreshLecturerTile();
        }
    }
}

void CAulinMainWindow::refreshLecturerTile() {
    // The tile may be missing, but the subscription is updated either way.
    if (m_lecturerCamera) m_lecturerCamera->lessonStateChange(false);
    updateLecturerSubscription();
}

// Handles the exam from list to results. Failures show a toast to whoever receives them, while the
// three announcement codes show one to students and are silently consumed for other roles.
bool CAulinMainWindow::handleExamResponse(SignalEventType code, const QString& text, int value,
                                          void* data) {
    CKtVoCore* core = CKtVoCore::instance();
    // A reference, so the assignments below change the exam state shared through the core, which
    // the group room handler also reads.
    ClassroomExamInfo& exam = core->m_classroomExam;
    // Captures text by reference, which holds because the lambda is not kept beyond this call.
    auto fail = [this, &text](const char* source) {
        CToastMessage::showToast(failureText(tr(source), text), CToastMessage::FAILURE, this,
                                 3000);
    };
    auto studentNotice = [this, core](const char* source) {
        if (core->isSelfStudent())
            CToastMessage::showToast(tr(source), CToastMessage::NOTICE, this, 3000);
    };
    switch (code) {
        case SignalEventType::DOOREXAM_LIST_ACK: {
            auto* exams = payloadAs<ExamSettingInfo>(code, data);
            // The null test comes before the dereference in the else branch. A success code with a
            // missing payload is treated as a failure.
            if (value != 0 || !exams)
                fail("failed to open classroom exam");
            else
                showClassroomExam(true, *exams);
            break;
        }
        case SignalEventType::DOOREXAM_RECORD_ACK: {
            auto* record = payloadAs<ExamRecordInfo>(code, data);
            if (value != 0 || !record) {
                fail("failed to get exam record");
            } else {
                CClassroomExamManager::instance()->updateExamData(*record);
            }
            break;
        }
        case SignalEventType::DOOREXAM_READY_ACK: {
            CStudyRoomManager* study = CStudyRoomManager::instance();
            auto* issued = payloadAs<LssueExamInfo>(code, data);
            // The order of the branches matters: the payload must exist before its id is read, and
            // an id of -1 must be turned away before either kind of exam stores it.
            if (value != 0 || !issued) {
                fail("failed to lssue exam paper");
            } else if (issued->examTemplateId == -1) {
                qWarning() << "lssue exam paper error : exam id is invalid.";
                CToastMessage::showToast(tr("exam id is invalid"), CToastMessage::FAILURE, this,
                                         3000);
            } else if (study->isInSelfStudyRoomExam()) {
                // The self-study exam keeps its pending template for its own start.
                study->m_currentRoom.studyRoomExam.id = issued->examTemplateId;
                study->setStudyExamReady(true, issued->examTemplateId);
                // Leaves the whole switch, not just this branch, so the two cleanup steps after it
                // are skipped. The payload is still released below.
                break;
            } else {
                if (m_coursewareWidget)
                    m_coursewareWidget->sendIssueExamPaperToJs(
                        QString::number(issued->examTemplateId));
                // The shared state is filled before the exam view opens and the status signal goes
                // out, so both find the new exam. Status 0 also keeps DRILL_ROOM_STATE_ACK from
                // requesting the committed list, which it does for 1 and 2.
                exam.status = 0;
                exam.examId = issued->examTemplateId;
                // The type name picked earlier becomes the exam's type name here. With nothing
                // picked, the previous examTypeName stays.
                if (!exam.selectedTypeName.isEmpty()) exam.examTypeName = exam.selectedTypeName;
                showClassroomExam(false, ExamSettingInfo());
                if (m_coursewareWidget) emit m_coursewareWidget->sigClassroomExamStatusChanged();
            }
            // The picked name serves one attempt, successful or not, so it cannot label the next
            // paper issued.
            exam.selectedTypeName.clear();
            // In a self-study exam this is reached just after a failed answer or an id of -1,
            // since the successful branch has already left. It drops the preparation that can no
            // longer start.
            if (study->isInSelfStudyRoomExam()) study->clearPrepareInfo(false);
            break;
        }
        case SignalEventType::GET_EXAM_COMMITTED_LIST_ACK:
        case SignalEventType::DOOREXAM_STATUS_CHANGE:
        case SignalEventType::DOOREXAM_STATUS_CHANGE_CHUNK:
            if (value != 0) {
                fail("failed to get exam record");
            } else if (auto* committed = payloadAs<ExamCommittedInfo>(code, data)) {
                // An answer can arrive after the exam has changed: a list for exam 7 is dropped
                // while exam 8 is current, so its users are not counted for the wrong paper.
                if (committed->examId == exam.examId)
                    CGroupRoomManager::instance()->updateExamCommittedList(committed->userIds);
            }
            break;
        case SignalEventType::DOOREXAM_READY:
            studentNotice("Teacher has issued the exam paper, please prepare for the exam");
            break;
        case SignalEventType::DOOREXAM_RANK_SHOW:
            studentNotice("Teacher has announced the exam results");
            break;
        case SignalEventType::DOOREXAM_RANK_CLOSE:
            studentNotice("Teacher has hide the exam results");
            break;
        default:
            return false;
    }
    deletePayload(code, data);
    return true;
}

bool CAulinMainWindow::handleSpuResponse(SignalEventType code, const QString&, int value,
                                         void* data) {
    CSpuManager* spu = CSpuManager::instance();
    switch (code) {
        case SignalEventType::SPU_LIST:
            if (auto* ids = payloadAs<QStringList>(code, data)) {
                QList<int> goods;
                // Bad ids are skipped one by one instead of rejecting the list: "12", "x", "30"
                // gives 12 and 30, in that order.
                for (const QString& id : *ids) {
                    bool ok = false;
                    const int n = id.toInt(&ok);
                    if (ok)
                        goods.append(n);
                    else
                        qWarning() << "SPU_LIST: goods id is not a number, skipped:" << id;
                }
                // An empty list is passed on too, as are no valid ids at all. A missing payload
                // leaves the previous list in place.
                spu->setSpuList(goods);
            }
            break;
        case SignalEventType::SPU_WINDOW_SWITCH:
            // A value of 1 switches the tool on and any other value switches it off. The settings
            // are closed in both cases.
            spu->switchSpuTool(value == 1, coursewareGlobalRect());
            spu->closeSpuSetting();
            break;
        case SignalEventType::SPU_WINDOW_SHOW:
            spu->showGoodsBox();
            break;
        default:
            return false;
    }
    deletePayload(code, data);
    return true;
}

// Shared by the first answer and by later updates. The first answer passes true to close an open
// correcting panel; an update passes false and leaves that panel alone.
void CAulinMainWindow::openCorrectionView(const BlankAnswerInfo& info, bool closePanelFirst) {
    CClassroomExamManager* exam = CClassroomExamManager::instance();
    if (closePanelFirst && exam->isCorrectingPanelOpen()) exam->closeCorrectingPanel();
    showExamCorrecting(true, info);
    CKtVoCore* core = CKtVoCore::instance();
    // The question is recorded before its details are requested, because correctingThisQuestion
    // compares the incoming details with m_blankCorrect.questionId.
    core->m_blankCorrect.updateQuestionBasic(info.questionId, info.questionEnd);
    CSocketControl::instance()->getBlankAnswerCorrectInfo(
        info.questionId, core->m_loginInfo.selfUser.userId, 8, 1);
}

namespace {

// An update or a page of another question than the one being corrected is
// left out: it would mix that question's counts or rows into this one.
bool correctingThisQuestion(SignalEventType code, const QString& questionId) {
    // Refers to the live field, so each message is compared with the question current at that
    // moment. Both callers refuse an empty id first, so an empty stored id matches nothing.
    const QString& correcting = CKtVoCore::instance()->m_blankCorrect.questionId;
    if (questionId == correcting) return true;
    // The three strings go into one arg() call, so a "%2" inside an id is printed as it is and not
    // replaced.
    qWarning().noquote()
        << QStringLiteral("%1: \"questionId\" %2 is not the corrected question %3, ignored")
               .arg(signalEventName(static_cast<int>(code)), questionId, correcting);
    return false;
}

}  // namespace

bool CAulinMainWindow::handleBlankAnswerResponse(SignalEventType code, const QString& text,
                                                 int value, void* data) {
    CKtVoCore* core = CKtVoCore::instance();
    CClassroomExamManager* exam = CClassroomExamManager::instance();
    auto fail = [this, &text](const char* source) {
        CToastMessage::showToast(failureText(tr(source), text), CToastMessage::FAILURE, this,
                                 3000);
    };
    switch (code) {
        case SignalEventType::ORX_FBQUESTION_ANSWER_BASIC: {
            auto* info = payloadAs<BlankAnswerInfo>(code, data);
            // Checked from the outside in: the result, then the payload, then the id and the
            // title. The view opens when all are present, and the first failing check decides
            // which toast is shown.
            if (value != 0 || !info) {
                fail("failed to get answer basic info");
            } else if (info->questionId.isEmpty()) {
                qWarning() << "get blank answer basic info error : question id is invalid.";
                CToastMessage::showToast(tr("question id is invalid"), CToastMessage::FAILURE,
                                         this, 3000);
            } else if (info->title.isEmpty()) {
                qWarning() << "get blank answer basic info error : title is invalid.";
                CToastMessage::showToast(tr("title is empty"), CToastMessage::FAILURE, this, 3000);
            } else {
                openCorrectionView(*info, true);
            }
            break;
        }
        case SignalEventType::ORX_FBQUESTION_ANSWER_BASIC_UPDATE: {
            auto* info = payloadAs<BlankAnswerInfo>(code, data);
            // An update was not requested by the user, so one that does not fit is dropped without
            // a toast. It must not reopen a view that has been closed or change the view to
            // another question.
            if (value == 0 && info && !info->questionId.isEmpty() && !info->title.isEmpty() &&
                exam->isExamCorrectingOpen() && correctingThisQuestion(code, info->questionId))
                openCorrectionView(*info, false);
            break;
        }
        case SignalEventType::ORX_FBQUESTION_ANSWER_DETAIL_ACK: {
            auto* info = payloadAs<ExamCorrectInfo>(code, data);
            if (value == 0 && info && !info->questionId.isEmpty() &&
                correctingThisQuestion(code, info->questionId))
                exam->updateExamCorrecting(*info);
            break;
        }
        case SignalEventType::ORX_FBQUESTION_USER_ANSWER_ACK: {
            auto* answer = payloadAs<UserAnswerInfo>(code, data);
            if (value != 0 || !answer) {
                fail("failed to get user answer info");
            } else {
                // The overview of the question gives way to the panel with one student's answer,
                // so the two are not open together.
                if (exam->isExamCorrectingOpen()) showExamCorrecting(false, BlankAnswerInfo());
                showCorrectingPanel(true, *answer);
            }
            break;
        }
        case SignalEventType::ORX_FBQUESTION_TEACHER_CORRECTION_ACK:
            if (value == 0) {
                // A copy of the id, so the request does not depend on m_blankCorrect staying
                // unchanged during the calls. With a non-zero value the panel stays open and
                // nothing is requested.
                const QString questionId = core->m_blankCorrect.questionId;
                if (!questionId.isEmpty()) CSocketControl::instance()->getBlankAnswerInfo(questionId);
                showCorrectingPanel(false, UserAnswerInfo());
            }
            break;
        case SignalEventType::RANK_SHOW_ACK:
            // The value is passed on unchecked, so updateClassRank has to deal with a failure code
            // itself.
            if (auto* rank = payloadAs<RankInfo>(code, data)) updateClassRank(*rank, value);
            break;
        case SignalEventType::TOOL_QUESTION_RANK:
        case SignalEventType::ORX_QUESTION_RANK: {
            auto* rank = payloadAs<AnswerRankInfo>(code, data);
            // While a PK runs, the rank is dropped and not shown later. The break still leads to
            // deletePayload.
            if (!rank || CVideoPKManager::instance()->isPKBegin()) break;
            if (m_studentListWidget) {
                if (KtUserInfo* self =
                        m_studentListWidget->findUser(core->m_loginInfo.selfUser.userId)) {
                    // Marks the user's own group inside the payload before it is shown. It stops
                    // at the first group with the same groupSeq; if the user is not in the list,
                    // no group is marked.
                    for (GroupAnswerRankInfo& group : rank->rankGroups) {
                        if (group.groupSeq == self->groupSeq) {
                            group.myGroup = true;
                            break;
                        }
                    }
                }
            }
            const StudentAnswerStaticInfo& answered = core->m_answerStatistics;
            // The overlay is used when the rank belongs to what was last answered. An ORX rank for
            // "q7" after answering "q6" opens the ordinary rank view; a tool rank is matched by
            // kind alone, without comparing ids.
            const bool overlay =
                code == SignalEventType::ORX_QUESTION_RANK
                    ? answered.orxQuestion && answered.questionId == rank->questionId
                    : !answered.orxQuestion && answered.toolQuestion;
            if (overlay)
                showAnswerRankOverlay(*rank);
            else
                showAnswerRank(true, *rank);
            break;
        }
        default:
            return false;
    }
    deletePayload(code, data);
    return true;
}
