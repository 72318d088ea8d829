// Device marks, chat failures, quizzes, hands, red packets, sign-in and the
// lecturer status; shared media, the class timer, random selection and
// competitive answering.
#include "aulinmainwindow.h"

#include "canswermachinemanager.h"
#include "canswerrankmanager.h"
#include "ccameradisplaywidget.h"
#include "cclasssortlistwidget.h"
#include "cgrouproommanager.h"
#include "chandsuptoolwidget.h"
#include "cktagoracontrol.h"
#include "classroomtracking.h"
#include "clientupdatecheck.h"
#include "cmediaplayermanager.h"
#include "crandomselectionmanager.h"
#include "core/signalpayloads.h"
#include "cstudentlistwidget.h"
#include "cstudenttoolswidget.h"
#include "cstudyroommanager.h"
#include "ctimermanager.h"
#include "ctutorinlessontoolpanel.h"
#include "cvideopkmanager.h"
#include "messagetip.h"
#include "quizenums.h"
#include "session/ktvocore.h"
#include "signalpayloadcast.h"
#include "toastmessage.h"

#include <QDebug>
#include <QTimer>

namespace {

using ClassroomTracking::track;

// The match is exact and case sensitive; any other progress text counts as not in lesson.
bool inLesson() {
    return CKtVoCore::instance()->m_courseInfo.progress == QLatin1String("IN_LESSON");
}

bool aiPlayerOn() {
    CKtVoCore* core = CKtVoCore::instance();
    return core->isAiLesson() && core->m_appConfig.serverConfig.getOpenAiPlayerWin();
}

}  // namespace

// The signal handlers here share a contract. False means the code is not theirs and data stays
// untouched for the next handler; true means the code was dealt with and the payload deleted. That
// is why a rejected message leaves the switch with break and not return, as a return would skip
// deletePayload.
bool CAulinMainWindow::handleDeviceStateResponse(SignalEventType code, const QString& text,
                                                 int value, void* data) {
    switch (code) {
        case SignalEventType::DEVICE_STATE_CHANGE:
            if (auto* state = payloadAs<DeviceState>(code, data)) {
                if (text.isEmpty()) break;
                // The list gets the pointer itself, and the record is deleted before this method
                // returns, so it is good only during the call.
                if (m_studentListWidget) m_studentListWidget->updateUserDeviceState(text, state);
                if (CCameraDisplayWidget* tile = findStudentCamera(text))
                    tile->setDeviceState(*state);
            }
            break;
        case SignalEventType::USER_MIC_VIDEO_CHANGED: {
            auto* change = payloadAs<UserMediaSwitchInfo>(code, data);
            // A failed change or one without a record changes no tile and no subscription.
            if (value != 0 || !change) break;
            const bool mic = change->mediaType == static_cast<int>(KtGlobal::MediaType::MIC);
            const bool camera = change->mediaType == static_cast<int>(KtGlobal::MediaType::VIDEO);
            const bool aiLive = aiPlayerOn() && inLesson();
            QList<KtUserInfo> users;
            for (const QString& id : change->userIds) {
                KtUserInfo user;
                user.userId = id;
                // The message says "off" while the user record says "on", hence the negation. For
                // a microphone message with off set, onMic becomes false and onVideo keeps its
                // default.
                user.onMic = mic ? !change->off : user.onMic;
                user.onVideo = camera ? !change->off : user.onVideo;
                user.role = change->role;
                users.append(user);
                // The lecturer's tile ends this round of the loop, so the student tiles, the table
                // refresh and the PK state are skipped. The user was appended before that, so the
                // subscription below still includes them.
                if (m_lecturerCamera && m_lecturerCamera->userId() == id) {
                    m_lecturerCamera->setDeviceMuted(change->mediaType, change->off);
                    if (aiLive && camera) m_lecturerCamera->showOrHidePlayer(!change->off);
                    if (aiLive && mic) m_lecturerCamera->setAiVideoMute(change->off);
                    continue;
                }
                // The loop does not stop at the first match, so several tiles showing the same
                // user are all updated.
                for (CCameraDisplayWidget* tile : m_studentCameras) {
                    if (tile->userId() != id) continue;
                    tile->setDeviceMuted(change->mediaType, change->off);
                    if (aiLive && mic) tile->setAiVideoMute(change->off);
                }
                onTableCameraMicStateChange();
                CVideoPKManager* pk = CVideoPKManager::instance();
                if (pk->isPKInProgress())
                    pk->updateUserMediaState(id, change->mediaType, change->off);
            }
            // An empty id list would ask for a subscription change for nobody, so it ends here.
            if (users.isEmpty()) break;
            CGroupRoomManager* rooms = CGroupRoomManager::instance();
            // Outside an open drill room the teacher is not heard or seen.
            if (rooms->isDrillRoomOpened() && !rooms->isInDrillRoom() &&
                change->role == QLatin1String("TEACHER"))
                break;
            // Reached after the tiles have been marked. The drill room test above therefore holds
            // back just the subscription, while the marks show the new state either way.
            CKtAgoraControl::instance()->subscribeControl(
                static_cast<KtGlobal::SubscribeType>(change->subscribeType), users);
            break;
        }
        default:
            return false;
    }
    deletePayload(code, data);
    return true;
}

bool CAulinMainWindow::handleChatResponse(SignalEventType code, const QString& text, int value,
                                          void* data) {
    switch (code) {
        case SignalEventType::CHAT_MESSAGE_ACK:
            if (value != 0) showFailureTip(QStringLiteral("消息发送失败"), text);
            deletePayload(code, data);
            return true;
        case SignalEventType::SEND_EMOTION_ACK:
            if (value != 0) {
                QString message = tr("failed to send emotion");
                // The first match wins: a text holding both words is reported as a chat ban.
                if (text.contains(QLatin1String("chat_forbidden")))
                    message = tr("You have been forbid chat");
                else if (text.contains(QLatin1String("chat_content_length_over_limit")))
                    message = tr("Chat message is over limit");
                CToastMessage::showToast(message, CToastMessage::FAILURE, this, 3000);
            }
            // The payload is not deleted here, since whoever handles the code next may still read
            // it.
            return false;  // later handlers see it too
        default:
            return false;
    }
}

// Runs for a student after CURRENT_QUESTION has copied the record into m_currentQuestion. It
// rebuilds the draft answers from the proofs and then opens the panel that fits the question's
// state.
void CAulinMainWindow::restoreCurrentQuestion(CurrentQuestionInfo* info) {
    if (!info) return;
    CurrentQuestionInfo& current = CKtVoCore::instance()->m_currentQuestion;
    current.answers.clear();
    for (const AnswerProofResult& proof : info->proofResults) {
        // Question indexes count from 1, so a proof with index 0 or below names no question and is
        // passed over.
        if (proof.question.index <= 0) continue;
        current.questions.append(proof.question);
        AnswerResult answer;
        answer.index = proof.question.index;
        // The draft: an open question was saved, not submitted.
        answer.resultOptions = proof.savedOptions;
        answer.correct = false;
        current.answers.append(answer);
    }
    // This test comes after the rebuild, so old answers are gone even when no panel is opened. A
    // questionSeq of -1 stands for no question, as in the caller.
    if (info->questionSeq == -1 || info->proofResults.isEmpty()) return;
    // A running question not yet submitted opens the answer panel, an ended and published one the
    // published answers. The two cases between, submitted but still running and ended but not
    // published, open nothing.
    if (!info->questionEnded && !info->questionSubmitted)
        showAnswerPanel(true, 1);
    else if (info->questionEnded && info->questionPublished)
        showPublishPanel(true, 1);
}

void CAulinMainWindow::onEndAnswerTimeout() {
    CAnswerMachineManager::instance()->endAnswerResult();
}

// Each case works by role: a student gets panels and messages, the tutor of an AI lesson the tool
// panel and the result panel. Other roles are mostly served by the emitted answer states and
// statistics.
bool CAulinMainWindow::handleQuestionResponse(SignalEventType code, const QString& text, int value,
                                              void* data) {
    CKtVoCore* core = CKtVoCore::instance();
    CurrentQuestionInfo& current = core->m_currentQuestion;
    const bool ok = value == 0;
    const bool student = core->isSelfStudent();
    const bool aiTutor = core->isAILessonTutor();
    switch (code) {
        case SignalEventType::CURRENT_QUESTION: {
            auto* info = payloadAs<CurrentQuestionInfo>(code, data);
            if (!ok || !info || info->questionSeq == -1) break;
            // The whole record is replaced first; restoreCurrentQuestion then changes the copy,
            // and in the other order its answers would be overwritten.
            current = *info;
            if (info->category == QLatin1String("SINGLE") && !info->proofResults.isEmpty())
                core->m_wrongAnswerInfo.submittedOptions =
                    info->proofResults.first().submittedOptions;
            if (student) {
                restoreCurrentQuestion(info);
                track(QStringLiteral("pptastart"));
                break;
            }
            // Published is tested first and wins over ended. A running question gives 2, a
            // published one 5, an ended one 4 if it carries questions and 3 if it carries none.
            // The number is cast to AnswerState below, so the two must stay in step.
            int state = 2;
            if (info->questionPublished)
                state = 5;
            else if (info->questionEnded)
                state = info->questions.isEmpty() ? 3 : 4;
            emitAnswerState(state);
            if (aiTutor) {
                if (m_tutorToolPanel) m_tutorToolPanel->setAnswerState(state);
                showAnswerResult(true, static_cast<AnswerState>(state));
            }
            break;
        }
        case SignalEventType::START_QUESTION: {
            auto* info = payloadAs<QuestionInfo>(code, data);
            if (!ok || !info) break;
            if (student && core->isSmallLesson()) CAnswerRankManager::instance()->closeAnswerRank();
            // Cleared before the update, so that answers and proofs of the previous question do
            // not carry over into this one.
            current.clear();
            current.updateQuestionInfo(*info);
            if (student) {
                showAnswerPanel(true, 1);
                track(QStringLiteral("pptastart"));
            } else if (aiTutor) {
                // The old result is released first through DISCARD, then the panel is shown afresh
                // for the running question. The second call alone would close the old result but
                // not release it.
                showAnswerResult(false, AnswerState::DISCARD);
                if (m_tutorToolPanel) m_tutorToolPanel->setAnswerState(2);
                showAnswerResult(true, AnswerState::ANSWERING);
            }
            break;
        }
        case SignalEventType::SUBMIT_QUESTION_ACK: {
            auto* proof = payloadAs<ProofResult>(code, data);
            // A refused submission, or one without a result, empties the submitted options, so the
            // local record does not claim that something was handed in. The panels stay open for
            // another try.
            if (!ok || !proof) {
                for (AnswerProofResult& entry : current.proofResults)
                    entry.submittedOptions.clear();
                CToastMessage::showToast(failureText(tr("failed to submit answer"), text),
                                         CToastMessage::FAILURE, this, 3000);
                break;
            }
            current.updateProofResult(*proof);
            // Without a category the number of results decides: one result counts as a single
            // question, none or several do not. With a category the name decides, whatever its
            // case.
            const bool single =
                current.category.isEmpty()
                    ? proof->questionProofResults.size() == 1
                    : current.category.compare(QLatin1String("SINGLE"), Qt::CaseInsensitive) == 0;
            if (!single) {
                // questionEnded is set by END_QUESTION, so an acknowledgement that arrives after
                // the end gets message 7, or none in a small lesson, while an earlier one gets
                // message 5.
                if (current.questionEnded) {
                    showChatEmotionPanel(false);
                    if (!core->isSmallLesson())
                        showBriefCoveredMsgWidget(7, 0, QString(), QString());
                } else {
                    showBriefCoveredMsgWidget(5, 0, QString(), QString());
                }
            } else if (!proof->questionProofResults.isEmpty()) {
                // Message 3 is for a correct answer and 4 for a wrong one, with the coins beside
                // it. A small lesson where m_questionAnswered is already set shows neither. The
                // flag is reset either way, so it holds back one message at most.
                const AnswerProofResult& first = proof->questionProofResults.first();
                if (!(core->m_questionAnswered && core->isSmallLesson()))
                    showBriefCoveredMsgWidget(first.correct ? 3 : 4, first.awardCoin, QString(),
                                              QString());
                core->m_questionAnswered = false;
            }
            showAnswerPanel(false, 1);
            showPanelBar(false, PanelType::NO_PANEL, QString());
            break;
        }
        case SignalEventType::SUBMIT_QUESTION:
        case SignalEventType::QUESTION_STAT_ACK:
        case SignalEventType::SUBMIT_QUESTION_CHUNK:
        case SignalEventType::QUESTION_RESULT_PAGE_ACK:
            // The code goes along with the raw payload, because these four messages share one path
            // and the receiver needs it to tell the type.
            if (ok && data) emitAnswerStatistics(data, code);
            break;
        case SignalEventType::END_QUESTION_ACK:
            if (!ok) {
                CToastMessage::showToast(failureText(tr("failed to end question"), text),
                                         CToastMessage::FAILURE, this, 3000);
                break;
            }
            emitAnswerState(3);
            // The timer is used unchecked on the next line, so this call has to come first.
            ensureHandlerTimers();
            m_endAnswerTimer->start();
            break;
        case SignalEventType::END_QUESTION: {
            auto* ended = payloadAs<CommonQuestionAck>(code, data);
            if (!ok || !ended) break;
            if (student) {
                // Recorded even when no message follows, since a later SUBMIT_QUESTION_ACK reads
                // it to choose between its messages.
                current.questionEnded = true;
                emitEndQuestion(ended->questionSeq);
                // A tool question ends without the message and leaves m_questionAnswered as it is.
                if (!core->m_answerStatistics.toolQuestion) {
                    showBriefCoveredMsgWidget(16, 0, QString(), QString());
                    core->m_questionAnswered = false;
                }
            } else if (aiTutor) {
                if (m_tutorToolPanel) m_tutorToolPanel->setAnswerState(3);
                showAnswerResult(true, AnswerState::ENDED);
            }
            break;
        }
        case SignalEventType::SAVE_QUESTION_ACK:
            // The drafts are dropped once the save is confirmed; after a failed save they stay in
            // the record.
            if (ok)
                for (AnswerProofResult& entry : current.proofResults) entry.savedOptions.clear();
            break;
        case SignalEventType::PUBLISH_QUESTION_ANSWER:
            // The payload only has to be there; its content is not read in this case.
            if (!student || !ok || !data) break;
            CToastMessage::showToast(tr("Teacher has publish answers"), CToastMessage::NOTICE, this,
                                     3000);
            showPublishPanel(true, 1);
            break;
        case SignalEventType::HIDE_QUESTION_ANSWER: {
            if (!student || !ok || !data) break;
            QWidget* main = qobject_cast<QWidget*>(core->mainWindow());
            CToastMessage::showToast(tr("Teacher has hide answers"), CToastMessage::NOTICE,
                                     main ? main : this, 3000);
            showPublishPanel(false, 1);
            break;
        }
        case SignalEventType::CLEAR_QUESTION:
            if (!student || !ok) break;
            showAnswerPanel(false, 1);
            showPublishPanel(false, 1);
            showPanelBar(false, PanelType::NO_PANEL, QString());
            break;
        case SignalEventType::QUESTION_PROMPT:
            // Other prompt texts show nothing but still count as handled.
            if (ok &&
                text.compare(QLatin1String("QUESTION_DURATION_EXCESS"), Qt::CaseInsensitive) == 0)
                showSlideMsgWidget(6);
            break;
        default:
            return false;
    }
    deletePayload(code, data);
    return true;
}

// A student's messages concern their own hand in the tool bar. For the other roles the same codes
// update the whole class view: list, tiles, counter and group rooms.
bool CAulinMainWindow::handleHandsUpResponse(SignalEventType code, const QString& text, int value,
                                             void* data) {
    CKtVoCore* core = CKtVoCore::instance();
    const bool ok = value == 0;
    const bool student = core->isSelfStudent();
    switch (code) {
        case SignalEventType::HANDS_UP_ACK:
            if (!student || !m_studentToolsWidget) break;
            if (!ok)
                CToastMessage::showToast(text.isEmpty() ? QStringLiteral("举手失败") : text,
                                         CToastMessage::FAILURE, this, 3000);
            else
                m_studentToolsWidget->showHandsUp();
            break;
        case SignalEventType::HANDS_UP:
        case SignalEventType::HANDS_DOWN: {
            const bool up = code == SignalEventType::HANDS_UP;
            if (student) {
                // A raised hand is not shown to a student from here but from HANDS_UP_ACK; a
                // lowered one can arrive without the student having asked for it.
                if (!up && m_studentToolsWidget) m_studentToolsWidget->showHandsDown();
                break;
            }
            auto* hands = payloadAs<HandsUpInfo>(code, data);
            if (!hands) break;
            for (const QString& id : hands->userIds) {
                if (m_studentListWidget) m_studentListWidget->setUserHandsUp(id, up);
                if (CCameraDisplayWidget* tile = findStudentCamera(id)) {
                    // The flag is written into the tile's own record before the icon is refreshed,
                    // so the icon is brought up to date from the new state.
                    tile->userInfo().handsUp = up;
                    tile->updateRaiseHandIcon();
                    tile->update();
                }
            }
            // The counts come from the message and are not derived from userIds, which names just
            // the users whose hand changed.
            if (m_handsUpToolWidget)
                m_handsUpToolWidget->setHandsUpCount(hands->handsUpCount, hands->handsSum);
            CGroupRoomManager::instance()->setUsersHandsUp(*hands, up);
            break;
        }
        case SignalEventType::HANDS_DOWN_ACK:
            if (!student || !m_studentToolsWidget) break;
            // On failure the tool bar keeps showing the raised hand, because showHandsDown is not
            // reached.
            if (!ok) {
                CToastMessage::showToast(QStringLiteral("取消举手失败"), CToastMessage::FAILURE,
                                         this, 3000);
                break;
            }
            m_studentToolsWidget->showHandsDown();
            CToastMessage::showToast(QStringLiteral("你已取消举手"), CToastMessage::NOTICE, this,
                                     3000);
            track(QStringLiteral("hand_up_again"));
            break;
        case SignalEventType::HANDS_UP_LIST_ACK: {
            auto* list = payloadAs<HandsUpListInfo>(code, data);
            if (student || !ok || !list) break;
            if (m_studentListWidget) m_studentListWidget->updateHandsUpList(list->students);
            if (m_handsUpToolWidget)
                m_handsUpToolWidget->setHandsUpCount(list->handsUpCount, list->handsSum);
            break;
        }
        case SignalEventType::GIVE_RED_PACKET: {
            auto* sender = payloadAs<KtUserInfo>(code, data);
            // Other roles ignore the packet, though its payload is still deleted below.
            if (!student || !sender) break;
            track(QStringLiteral("redreceived"));
            // The role word follows the name, once: "王老师" stays as it is.
            QString label = sender->name;
            const QString word = sender->role == QLatin1String("TEACHER")
                                     ? QStringLiteral("老师")
                                 : sender->role == QLatin1String("TUTOR") ? QStringLiteral("班主任")
                                                                          : QString();
            // A teacher named "王" becomes "王老师". Roles other than teacher and tutor have an empty
            // word and keep the bare name.
            if (!word.isEmpty() && !label.endsWith(word)) label += word;
            // The library keeps the packet's id in groupSeq and its type in
            // groupName.
            showBriefCoveredMsgWidget(8, sender->groupSeq, label, sender->groupName);
            break;
        }
        case SignalEventType::GRAB_RED_PACKET_ACK:
            if (!student) break;
            // Here value is an amount and not a result code, so it is not compared through ok: 5
            // shows message 9 with 5, while 0 or a negative number shows message 10.
            showBriefCoveredMsgWidget(value < 1 ? 10 : 9, value, QString(), QString());
            break;
        case SignalEventType::CURRENT_SIGN_ON:
            // The flag is set as the prompt goes up, so a repeated message does not put up a
            // second one.
            if (!student || !inLesson() || m_signOnShown) break;
            m_signOnShown = true;
            if (isMinimized()) {
                showNormal();
                activateWindow();
            }
            showBriefCoveredMsgWidget(0, value, QString(), QString());
            break;
        case SignalEventType::SIGN_ON_ACK: {
            if (!student) break;
            if (!ok) {
                showFailureTip(QStringLiteral("签到失败"), text);
                break;
            }
            auto* values = payloadAs<QVariantList>(code, data);
            // Three entries are required although only the first two are read: the coins and
            // whether the sign-in was late. Coins 5 and late true give message 2 with 5; on time
            // it would be message 1.
            if (!values || values->size() < 3) break;
            const int awardCoin = values->at(0).toInt();
            const bool late = values->at(1).toBool();
            showBriefCoveredMsgWidget(late ? 2 : 1, awardCoin, QString(), QString());
            if (m_classSortListWidget) m_classSortListWidget->resetTab();
            break;
        }
        case SignalEventType::LECTURER_STATUS_ACK: {
            auto* status = payloadAs<LecturerStatusInfo>(code, data);
            if (!ok || !status) break;
            // One acknowledgement brings several parts of the window up to date together: who is
            // online, the course clock, the seats per group and the tutor list.
            processTeacherOnline(status->teacherOnline);
            processTutorOnline(status->tutorOnline);
            syncCourseClock(status->lecturerStartTime);
            setGroupSeatCount(status->groupStudentCapacity);
            if (m_studentListWidget) m_studentListWidget->setTutorList(status->tutors);
            break;
        }
        case SignalEventType::GET_REPUTATIONS_ACK: {
            auto* stars = payloadAs<QStringList>(code, data);
            if (!student || !ok || !stars) break;
            // The own user's reputation texts; the list shows them on its own row.
            qInfo() << "own reputations:" << stars->join(QLatin1Char('|'));
            if (m_studentListWidget) m_studentListWidget->updateStarInfo(*stars);
            break;
        }
        case SignalEventType::EXAM_RESULT_YES:
            // value goes into the message as its number; neither it nor the role is tested for the
            // exam results.
            showBriefCoveredMsgWidget(12, value, QString(), QString());
            break;
        case SignalEventType::EXAM_RESULT_NO:
            showBriefCoveredMsgWidget(13, value, QString(), QString());
            break;
        case SignalEventType::ORX_DO_ANSWER_DONE:
            showBriefCoveredMsgWidget(6, 0, QString(), QString());
            break;
        case SignalEventType::VERSION_OBSOLETE:
            if (!ok || text.isEmpty()) break;
            // Stored before the test below, so a repeated message still renews the text while the
            // existing checker is kept.
            m_obsoleteVersionText = text;
            if (m_clientUpdate) break;
            m_clientUpdate = IClientUpdateCheck::create(this);
            if (!m_clientUpdate) break;
            // Connected before checkUpdate, so that a result delivered during that call is not
            // missed.
            connect(m_clientUpdate, &IClientUpdateCheck::sigCheckUpdateResult, this,
                    &CAulinMainWindow::onCheckUpdateResult);
            // Queued, so onUpdateFinished runs from the event loop after the checker's own call
            // has returned, not in the middle of it.
            connect(m_clientUpdate, &IClientUpdateCheck::sigUpdateFinished, this,
                    &CAulinMainWindow::onUpdateFinished, Qt::QueuedConnection);
            m_clientUpdate->checkUpdate(false);
            break;
        default:
            return false;
    }
    deletePayload(code, data);
    return true;
}

bool CAulinMainWindow::handleMediaResponse(SignalEventType code, const QString&, int value,
                                           void* data) {
    CMediaPlayerManager* players = CMediaPlayerManager::instance();
    // This first switch lets just the six media codes through, so a foreign payload is not read as
    // MediaInfo and goes on to the next handler untouched.
    switch (code) {
        case SignalEventType::OPEN_MEDIA:
        case SignalEventType::REFRESH_MEDIA_PROGRESS:
        case SignalEventType::PAUSE_MEDIA:
        case SignalEventType::RESUME_MEDIA:
        case SignalEventType::ADJUST_MEDIA_POSITION:
        case SignalEventType::CLOSE_MEDIA:
            break;
        default:
            return false;
    }
    auto* info = payloadAs<MediaInfo>(code, data);
    // A failed message does nothing to the players, but it still counts as handled and its payload
    // is deleted.
    if (value == 0 && info) {
        switch (code) {
            case SignalEventType::OPEN_MEDIA:
                players->openMediaFromSignal(*info, coursewareGlobalRect(), this, false);
                // The progress follows the opening, because it applies to the player that was just
                // opened. The tool windows are lowered last.
                players->refreshVideoProgress(info, true);
                lowerToolWindows();
                break;
            case SignalEventType::REFRESH_MEDIA_PROGRESS:
                players->seekVideo(info);
                break;
            case SignalEventType::PAUSE_MEDIA:
                players->pauseVideo(*info);
                break;
            case SignalEventType::RESUME_MEDIA:
                players->resumeVideo(*info);
                break;
            case SignalEventType::ADJUST_MEDIA_POSITION:
                players->moveVideo(*info);
                break;
            // After the filter above the one code left here is CLOSE_MEDIA. A code added to that
            // filter needs its own case, or it would close the player.
            default:
                players->closeVideoById(info->mediaId);
                break;
        }
    }
    deletePayload(code, data);
    return true;
}

bool CAulinMainWindow::handleTimerResponse(SignalEventType code, const QString&, int value,
                                           void* data) {
    CKtVoCore* core = CKtVoCore::instance();
    CTimerManager* timer = CTimerManager::instance();
    // The bar may be missing, so each use is guarded; the timer manager gets its calls regardless.
    CStudentToolsWidget* bar = m_studentToolsWidget;
    switch (code) {
        case SignalEventType::CURRENT_TIMER: {
            auto* info = payloadAs<TimerInfo>(code, data);
            if (value != 0 || !info) break;
            // Students, and a tutor during the lesson, follow the timer in the tool bar. Others,
            // including a tutor before the lesson, get the timer window itself restored over the
            // courseware.
            const bool viewer = core->isSelfStudent() || (core->isSelfTutor() && inLesson());
            if (!viewer) {
                timer->restoreTimer(*info, coursewareGlobalRect(), this);
            } else if (bar) {
                // With 90 seconds left, "pause" shows a stopped 90 and "on" counts down from 90.
                // Any other status closes the bar's timer.
                if (info->timerStatus == QLatin1String("pause"))
                    bar->pauseTimer(info->timerRemainSeconds);
                else if (info->timerStatus == QLatin1String("on"))
                    bar->startTimer(info->timerRemainSeconds);
                else
                    bar->closeTimer();
            }
            break;
        }
        case SignalEventType::TIMER_BEGIN:
            if (!bar) break;
            CToastMessage::showToast(
                tr("The teacher turned on the timer. Please pay attention to the time~~"),
                CToastMessage::NOTICE, this, 3000);
            // In the begin, pause and continue messages value is the time in seconds, not a result
            // code, so it is not tested for 0. Without a bar the notice above is skipped too.
            bar->startTimer(value);
            break;
        case SignalEventType::TIMER_PAUSE:
            if (bar) bar->pauseTimer(value);
            break;
        case SignalEventType::TIMER_CONTINUE:
            if (bar) bar->startTimer(value);
            break;
        case SignalEventType::TIMER_CLOSE:
            if (bar) bar->closeTimer();
            break;
        // Both sides are told: the manager ends its timer window's run, and the bar plays the
        // sound if there is one.
        case SignalEventType::TIMER_COMPLETE:
            timer->onTimerComplete();
            if (bar) bar->playTimerSound();
            break;
        case SignalEventType::TIMER_PAUSE_ACK:
            // The value is passed on unjudged, so it is up to the manager what a failed
            // acknowledgement means.
            timer->onTimerPauseAck(value);
            break;
        case SignalEventType::TIMER_CONTINUE_ACK:
            timer->onTimerContinueAck(value);
            break;
        default:
            return false;
    }
    deletePayload(code, data);
    return true;
}

namespace {

// Taken all the same: the server's order is not ours to refuse.
void logSelectorOddity(SignalEventType code, const char* what) {
    qInfo().noquote() << QStringLiteral("random selection: code %1 %2")
                             .arg(int(code))
                             .arg(QLatin1String(what));
}

}  // namespace

// The acknowledgement to the one who acted and the broadcast to the others take the same path
// here, so both sides show the same picker.
bool CAulinMainWindow::handleSelectorResponse(SignalEventType code, const QString& text, int value,
                                              void* data) {
    const bool ok = value == 0;
    auto* info = payloadAs<RandomSelectionInfo>(code, data);
    switch (code) {
        case SignalEventType::CURRENT_SELECTOR:
            if (!ok || !info) break;
            // Brings a newcomer's view in line with the class: an open selection is shown in mode
            // 0, otherwise a picker that is still up is closed.
            if (info->selectorOpen)
                showRandomSelection(true, 0, *info);
            else
                showRandomSelection(false, -1, RandomSelectionInfo());
            break;
        case SignalEventType::SELECTOR_BEGIN_ACK:
        case SignalEventType::SELECTOR_BEGIN:
        case SignalEventType::SELECTOR_STUDENT_ACK:
        case SignalEventType::SELECTOR_STUDENT: {
            const bool begin = code == SignalEventType::SELECTOR_BEGIN_ACK ||
                               code == SignalEventType::SELECTOR_BEGIN;
            // A success without a record is logged and then ends in the failure toast below, since
            // there is nothing to show.
            if (ok && !info) logSelectorOddity(code, "carries no record");
            if (ok && info && !begin && !CRandomSelectionManager::instance()->isRandomSelectionShown())
                logSelectorOddity(code, "picks before the selection began");
            if (ok && info)
                showRandomSelection(true, begin ? 1 : 2, *info);
            else
                CToastMessage::showToast(text, CToastMessage::FAILURE, this, 3000);
            break;
        }
        case SignalEventType::SELECTOR_CLOSE_ACK:
        case SignalEventType::SELECTOR_CLOSE:
            // Closing when no picker is up is logged and then carried out like any other close.
            if (ok && !CRandomSelectionManager::instance()->isRandomSelectionShown())
                logSelectorOddity(code, "closes no picker");
            if (!ok)
                CToastMessage::showToast(tr("failed to close selector"), CToastMessage::FAILURE,
                                         this, 3000);
            else
                showRandomSelection(false, -1, RandomSelectionInfo());
            break;
        default:
            return false;
    }
    deletePayload(code, data);
    return true;
}

bool CAulinMainWindow::handleCompetitiveAnswerResponse(SignalEventType code, const QString& text,
                                                       int value, void* data) {
    CKtVoCore* core = CKtVoCore::instance();
    const bool ok = value == 0;
    auto* info = payloadAs<CompetitiveAnswerInfo>(code, data);
    // text is captured by reference, which holds because the lambda is used only within this call.
    auto failure = [this, &text](const QString& message) {
        CToastMessage::showToast(failureText(message, text), CToastMessage::FAILURE, this, 3000);
    };
    switch (code) {
        case SignalEventType::CURRENT_COMPETITIVE_ANSWER: {
            if (!ok || !info) break;
            // A nearly finished round is not opened for those who only watch it.
            const bool tooLate = !core->isSelfClassHolder() && info->remainTime <= 500;
            // For anyone but the class holder a remainTime of 500 is too late and 501 is not. The
            // limit applies to "on" and "complete"; a "close" is carried out whatever time is
            // left.
            if (info->status.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0) {
                if (!tooLate) showCompetitiveAnswer(true, CompeteStatus::STARTED, info);
            } else if (info->status.compare(QLatin1String("complete"), Qt::CaseInsensitive) == 0) {
                if (!tooLate) showCompetitiveAnswer(true, CompeteStatus::COMPLETED, info);
            } else if (info->status.compare(QLatin1String("close"), Qt::CaseInsensitive) == 0) {
                showCompetitiveAnswer(false, CompeteStatus::NONE, nullptr);
            } else {
                qWarning().noquote() << "competitive answer: unknown \"status\"" << info->status
                                     << "of the current round, nothing shown";
            }
            break;
        }
        case SignalEventType::COMPETITIVE_ANSWER_BEGIN_ACK:
            // The one who started the round hears about a failure here; a failed
            // COMPETITIVE_ANSWER_BEGIN, which has no such branch, passes silently.
            if (ok && info)
                showCompetitiveAnswer(true, CompeteStatus::STARTED, info);
            else
                failure(tr("failed to begin competitive answer"));
            break;
        case SignalEventType::COMPETITIVE_ANSWER_BEGIN:
            if (ok && info) showCompetitiveAnswer(true, CompeteStatus::STARTED, info);
            break;
        case SignalEventType::COMPETITIVE_ANSWER_TRY_COMPETE_ACK:
            if (!ok)
                failure(tr("failed to try compete"));
            else if (info)
                showCompetitiveAnswer(true, CompeteStatus::TRY_ANSWERED, info);
            break;
        case SignalEventType::COMPETITIVE_ANSWER_COMPLETED:
            if (ok && info) showCompetitiveAnswer(true, CompeteStatus::COMPLETED, info);
            break;
        case SignalEventType::COMPETITIVE_ANSWER_CLOSED_ACK:
        case SignalEventType::COMPETITIVE_ANSWER_CLOSED:
            if (ok) {
                showCompetitiveAnswer(false, CompeteStatus::NONE, nullptr);
            } else if (code == SignalEventType::COMPETITIVE_ANSWER_CLOSED_ACK &&
                       !core->isClassroomExamStarted() &&
                       !CStudyRoomManager::instance()->isStudyRoomStarted()) {
                failure(tr("failed to close competitive answer"));
            }
            break;
        default:
            return false;
    }
    deletePayload(code, data);
    return true;
}
