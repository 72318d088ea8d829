// What the recorder says to the room, and the marks of the recording.
#include "aulinstudyroomwindow.h"

#include "canswermachinemanager.h"
#include "cktvoobscontrol.h"
#include "ccameradisplaywidget.h"
#include "cpalettewidget.h"
#include "globalmessagetipmanage.h"
#include "ktmessagebox.h"
#include "messagetip.h"
#include "session/ktvocore.h"
#include "uifeatures.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSettings>

namespace {

// The recorder's texts go into log lines and tips: longer ones are cut.
constexpr int kMaxLoggedText = 512;

// Counts UTF-16 units: 600 of them become 512 and the ellipsis, 513 in all, while 512 pass
// unchanged.
QString loggedText(const QString& text) {
    return text.size() > kMaxLoggedText ? text.left(kMaxLoggedText) + QStringLiteral("…") : text;
}

}  // namespace

// Takes each message from the recorder: answers to requests go on to handleRecorderResponse, the
// rest are dealt with here. The failure cases report the error first and then show the fatal
// alert. Volume messages are left out of the log.
void CAulinStudyRoomWindow::onReceivedOBSMessage(KtVoOBSMessage mess) {
    if (mess.type != KtVoOBSMessage::Type_MicVolume)
        qInfo().noquote() << "received obs message:" << mess.type << loggedText(mess.text1);
    switch (mess.type) {
    case KtVoOBSMessage::Type_Response:
        handleRecorderResponse(mess);
        break;
    case KtVoOBSMessage::Type_IpcCreateFailed:
        m_recorderReady = false;
        reportError(QStringLiteral("create_share_memory_error"));
        onRECFatalErrorAlert(QStringLiteral("开启录制失败"));
        break;
    case KtVoOBSMessage::Type_StartFailed:
        m_recorderReady = false;
        reportError(QStringLiteral("start_obs_error"));
        onRECFatalErrorAlert(QStringLiteral("开启录制失败"));
        break;
    case KtVoOBSMessage::Type_Ready:
        m_recorderReady = true;
        if (tryStartRecording()) startRecording();
        break;
    case KtVoOBSMessage::Type_MicVolume:
        // Capped while still unsigned: 300 becomes 255, and a value too large for int cannot turn
        // negative in the cast.
        if (m_cameraTile) m_cameraTile->setAudioVolume(static_cast<int>(qMin(mess.value1, 255u)));
        break;
    case KtVoOBSMessage::Type_RecordFailed:
        reportError(QStringLiteral("recording_error"));
        onRECFatalErrorAlert(QStringLiteral("录制错误"));
        break;
    case KtVoOBSMessage::Type_NoMessage:
        // Silence by itself is no error; the alert comes only when the recorder process is gone.
        if (!CKtVoOBSControl::instance()->isProcessRunning(QStringLiteral("KtVoRecord.exe"))) {
            reportError(QStringLiteral("obsexe_quit_error"));
            onRECFatalErrorAlert(QStringLiteral("录制进程异常退出"));
        }
        break;
    case KtVoOBSMessage::Type_OpenCompatibility: {
        qInfo().noquote() << "received obs message:   Type_OpenCompatibility" << mess.type
                          << loggedText(mess.text1);
        QSettings settings(CKtVoCore::instance()->getUserInfoFilePath(), QSettings::IniFormat);
        // Written to the user's ini file, so the setting outlasts this window; nothing in this
        // handler sets it back.
        settings.setValue(QStringLiteral("record/compatibility"), true);
        break;
    }
    default:
        break;
    }
}

// The state set here follows the recorder's answers, not the requests: RECORDING and PAUSED are
// entered once the recorder has confirmed them. A failed pause or resume leaves the state as it
// was, a failed start sets REC_STOPPED.
void CAulinStudyRoomWindow::handleRecorderResponse(const KtVoOBSMessage& mess) {
    qInfo().noquote() << "hand  response message:" << mess.requestType << mess.success
                      << loggedText(mess.text1);
    const bool ok = mess.success;
    switch (mess.requestType) {
    case KtVoOBSMessage::Type_Init:
        if (ok) {
            showOperatorTip(QString(), false);
        } else {
            showOperatorTip(
                QStringLiteral("初始化录制失败，请重新进入课堂或者联系技术支持老师"), true);
            reportError(QStringLiteral("init_obs_error"));
        }
        break;
    case KtVoOBSMessage::Type_StartRecord:
        // Done for a failed start as well. Marks are timed by m_elapsedSecs, so the clock has to
        // begin at 0 with the new recording, and marks left from the one before would end up in
        // the new dotinfo.json.
        m_elapsedSecs = 0;
        m_dotList.clear();
        if (ok) {
            showOperatorTip(QString(), false);
            m_recState = REC_RECORDING;
            qInfo() << "rec state: recording";
        } else {
            showOperatorTip(
                QStringLiteral("录制启动失败，请重新开始录制或者联系技术支持老师"), true);
            m_recState = REC_STOPPED;
            reportError(QStringLiteral("start_record_error"));
        }
        break;
    case KtVoOBSMessage::Type_StopRecord:
        // The stop's outcome is passed on as a signal and changes no state here.
        emit sigStopRECResponse(ok);
        break;
    case KtVoOBSMessage::Type_PauseRecord:
        if (ok) {
            showOperatorTip(QString(), false);
            if (m_operatorBar) m_operatorBar->setButtonsEnabled(true);
            onPauseRECAlert();
            m_recState = REC_PAUSED;
            qInfo() << "rec state: paused";
            // The room clock and the answer timing halt together, and the resume case starts both
            // again; changing one without the other would let them drift apart.
            m_clockTimer.stop();
            CAnswerMachineManager::instance()->pauseRecAnswerTiming(true);
        } else {
            showOperatorTip(QStringLiteral("暂停录制失败，请重试"), true);
            if (m_operatorBar) m_operatorBar->setButtonsEnabled(true);
            reportError(QStringLiteral("pause_record_error"));
        }
        break;
    case KtVoOBSMessage::Type_ResumeRecord:
        if (ok) {
            m_recState = REC_RECORDING;
            qInfo() << "rec state: recording again";
            m_clockTimer.start();
            CAnswerMachineManager::instance()->pauseRecAnswerTiming(false);
            if (m_alertBox) m_alertBox->close();
            m_alertBox = nullptr;
        } else {
            if (m_alertBox) {
                // The box stays open after a failed resume and accepts input again, so the request
                // can be repeated from it.
                m_alertBox->setEnabled(true);
                m_alertBox->setTip(QStringLiteral("请求继续录制失败，请重试"));
            }
            reportError(QStringLiteral("unpause_record_error"));
        }
        break;
    case KtVoOBSMessage::Type_OpenMic:
        if (ok) {
            showOperatorTip(QString(), false);
        } else {
            showOperatorTip(QStringLiteral("开启麦克风失败，请检测设备正常后重新进入课堂或者联系技术支持老师"),
                            true);
            reportError(QStringLiteral("start_mic_error"));
        }
        break;
    default:
        qInfo() << "CAulinStudyRoomWindow: an answer to request" << mess.requestType
                << "is not ours";
        break;
    }
}

// ---- Marks ----

void CAulinStudyRoomWindow::onAnswerStart() {
    // The start is handed over in recording seconds, the scale of m_elapsedSecs, so that
    // onAnswerEnd can subtract one from the other.
    CAnswerMachineManager::instance()->startRecAnswer(m_elapsedSecs);
    if (m_paletteWidget) emit m_paletteWidget->sigUpdateBtStatus();
}

void CAulinStudyRoomWindow::onAnswerEnd() {
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    RECDot dot;
    // Read before endRecAnswer below ends the timing. A question started at second 40 and ended at
    // 65 gives dotTime 40 and answerTime 25.
    dot.dotTime = answers->getRecAnswerStartTime();
    dot.answerTime = m_elapsedSecs - dot.dotTime;
    dot.dotType = QStringLiteral("answer");
    const CurrentQuestionInfo& question = CKtVoCore::instance()->m_currentQuestion;
    // Without a current question both lists stay empty: the mark is still added, as a single
    // choice, and dotInfoJson later leaves it out.
    if (!question.questions.isEmpty()) {
        dot.option = question.questions.first().options;
        dot.answer = question.questions.first().normOptions;
    }
    dot.dotMsg = dot.answer.size() < 2 ? QStringLiteral("singleChoice") : QStringLiteral("multiChoice");
    m_dotList.append(dot);
    emit Uifeatures::instance()->sigUpdateAnswerState(AnswerState(3));
    answers->endRecAnswer();
    if (m_paletteWidget) emit m_paletteWidget->sigUpdateBtStatus();
    setDotLock(true, false);
}

void CAulinStudyRoomWindow::onMarkKeyPoint() {
    // After a key point or an ended question, further key points are dropped until setDotLock
    // unlocks.
    if (m_dotLocked) return;
    RECDot dot;
    dot.dotTime = m_elapsedSecs;
    dot.dotType = QStringLiteral("keyPoint");
    m_dotList.append(dot);
    qInfo().noquote() << "rec key point marked at" << dot.dotTime << "s";
    setDotLock(true, true);
    CMessageTip* tip = CGlobalMessageTipManage::instance()->messageTip(this, CMessageTip::INFO);
    if (!tip) return;
    tip->setTopOffset(height() / 2 - 15);
    tip->showTip(QStringLiteral("标记成功"), this, true, CMessageTip::INFO);
    tip->raise();
}

// The palette's answer tool follows the lock in both cases. For an answer mark the answer machine
// is switched along with it; for a key point, locking closes the open answer windows and unlocking
// does nothing more. Unlock with the same keyPoint value as the lock: setDotLock(false, true)
// after an answer mark would leave the answer machine disabled.
void CAulinStudyRoomWindow::setDotLock(bool locked, bool keyPoint) {
    m_dotLocked = locked;
    m_dotLockStart = m_elapsedSecs;
    if (m_paletteWidget) m_paletteWidget->updateAnswerToolState(!locked);
    CAnswerMachineManager* answers = CAnswerMachineManager::instance();
    if (!keyPoint) {
        answers->setRecAnswerEnabled(!locked);
    } else if (locked) {
        answers->closeAnswerResult();
        answers->closeQuestionSetting();
    }
}

QByteArray CAulinStudyRoomWindow::dotInfoJson(const QString& lessonName, const QString& lessonId,
                                              const QString& teacherId,
                                              const QString& teacherName,
                                              const QList<RECDot>& dots) {
    bool numeric = false;
    // An id that is no number, or too large for 64 bits, gives a warning and the value 0; the text
    // is still built, with teacherUserId 0.
    const qint64 teacher = teacherId.toLongLong(&numeric);
    if (!numeric)
        qWarning().noquote() << "dotinfo.json: the own user id is no number:"
                             << loggedText(teacherId);
    QJsonArray list;
    for (const RECDot& dot : dots) {
        if (dot.dotType == QLatin1String("answer")) {
            // A question without options or right answers tells the viewer nothing.
            if (dot.option.isEmpty() || dot.answer.isEmpty()) continue;
            list.append(QJsonObject{
                {QStringLiteral("dotTime"), dot.dotTime},
                {QStringLiteral("dotType"), dot.dotType},
                {QStringLiteral("dotMsg"), dot.dotMsg},
                {QStringLiteral("option"), QJsonArray::fromStringList(dot.option)},
                {QStringLiteral("answer"), QJsonArray::fromStringList(dot.answer)},
                {QStringLiteral("answerTime"), dot.answerTime},
            });
        } else {
            // A key point carries no more than its place in the recording, for example
            // {"dotTime":12,"dotType":"keyPoint"}.
            list.append(QJsonObject{{QStringLiteral("dotTime"), dot.dotTime},
                                    {QStringLiteral("dotType"), dot.dotType}});
        }
    }
    const QJsonObject root{
        {QStringLiteral("videoName"), lessonName},
        {QStringLiteral("videoPath"), QString()},
        {QStringLiteral("teacherUserId"), numeric ? teacher : 0},
        {QStringLiteral("lessonId"), lessonId},
        {QStringLiteral("teacherName"), teacherName},
        {QStringLiteral("dotList"), list},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

// Rewrites the whole file from m_dotList, so it can be called repeatedly and the last successful
// call wins.
void CAulinStudyRoomWindow::saveDotInfo() {
    CKtVoCore* core = CKtVoCore::instance();
    const QString path = m_recordFolder + QStringLiteral("/dotinfo.json");
    const QFileInfo info(path);
    // An empty folder would turn the path into /dotinfo.json at the root, and a link could lead
    // the write out of the record folder.
    if (m_recordFolder.isEmpty() || info.isSymLink() || (info.exists() && !info.isFile())) {
        qWarning().noquote() << QStringLiteral("open dotinfo.json failed。") << path;
        return;
    }
    // A new file beside the old one, renamed over it: a crash leaves one whole file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qWarning().noquote() << QStringLiteral("open dotinfo.json failed。") << file.errorString();
        return;
    }
    file.write(dotInfoJson(core->m_courseInfo.lessonName,
                           QString::number(core->m_courseInfo.lessonId),
                           core->m_loginInfo.selfUser.userId, core->m_loginInfo.selfUser.name,
                           m_dotList));
    // commit also fails when the write above did, which is why that result is not tested. On
    // failure the earlier dotinfo.json stays as it was.
    if (!file.commit())
        qWarning().noquote() << QStringLiteral("open dotinfo.json failed。") << file.errorString();
}
