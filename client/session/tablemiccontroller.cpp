/*
 * Weighs each stage, wall and voice request against the state of the video PK, then drops it with
 * a tip, emits it as a signal or sends it through CSocketControl. Outside PK mode, step-ups and
 * step-downs pass on unchanged. Inside it, a one-student step-up must get through a chain of
 * checks and leaves as PK_SEAT, while a step-down becomes a PK removal. Methods that depend on the
 * PK fetch the gate anew on each call, so a gate registered later takes effect at once.
 */
#include "tablemiccontroller.h"

#include "core/csocketcontrol.h"
#include "iclassroomwindow.h"
#include "session/ktvocore.h"
#include "videopkgate.h"

#include <QDebug>

using namespace VoClientGlobal;

namespace {

const QString kGroupTip = QStringLiteral("PK模式，暂不支持整组上下台哦");
const QString kWallTip = QStringLiteral("PK模式，暂不支持上墙、连麦互动哦");
const QString kRunningTip = QStringLiteral("正在PK中，暂不支持上台上墙、连麦互动哦");
const QString kRunningDownTip = QStringLiteral("正在PK中，暂不支持下台");
const QString kInGroupTip = QStringLiteral("该学员已经在PK小组中");

// The refusal is logged even when there is no classroom window to show the tip; `request` serves
// the log only.
void refuse(const char* request, const QString& userId, const QString& tip) {
    qInfo() << "stage control:" << request << userId << "refused during the video PK:" << tip;
    if (IClassroomWindow* window = IClassroomWindow::current()) window->showCenterTip(tip);
}

// Voices and PK removals are the class holder's to send; a student client
// that asks (the chat page can) sends nothing.
bool maySend(const char* request, const QString& userId) {
    CKtVoCore* core = CKtVoCore::instance();
    if (core->isSelfTeacher() || core->isSelfTutor()) return true;
    qWarning() << "stage control:" << request << userId
               << "refused: only a teacher or tutor client sends it";
    return false;
}

}  // namespace

CTableMicController::CTableMicController() {
    // The string must match the qualified spelling in sigUserStepUp, because a queued connection
    // looks up by that name how to copy the argument.
    qRegisterMetaType<StepUpType>("VoClientGlobal::StepUpType");
}

CTableMicController* CTableMicController::instance() {
    static CTableMicController controller;
    return &controller;
}

void CTableMicController::userStepUp(StepUpType type, const QString& userId, int groupSeq,
                                     const QRect& rect) {
    IVideoPKGate* pk = IVideoPKGate::current();
    if (!pk->isPKMode()) {
        emit sigUserStepUp(type, userId, groupSeq, rect);
        return;
    }
    // Group and wall moves are refused before the PK's phase is looked at, so their tip is the
    // same whether the PK is ready, begun or showing its result.
    switch (type) {
        case GROUP_TABLE:
        case GROUP_NEXT:
        case GROUP_OFF_TABLE:
        case GROUP_AUTO:
            refuse("userStepUp", userId, kGroupTip);
            return;
        case TABLE_TO_WALL:
        case WALL_TO_TABLE:
            refuse("userStepUp", userId, kWallTip);
            return;
        case TABLE:
        case WALL:
            break;
        default:
            // A caller that passes PK_SEAT itself ends here too, with a log line and no tip.
            qInfo() << "stage control: step-up type" << static_cast<int>(type) << "of" << userId
                    << "ignored during the video PK";
            return;
    }
    if (pk->isPKBegin()) {
        // Tested ahead of the drop position, so once the PK has begun the user reads this tip
        // wherever the tile was dropped.
        refuse("userStepUp", userId, kRunningTip);
        return;
    }
    // A button's request (empty rectangle) may go to any free seat; a drop
    // must land on a group panel.
    if ((!rect.isEmpty() && !pk->isPointInPKPanel(rect.center())) || pk->isPKResultShown()) {
        // Only the centre of the drop counts: a 200x100 rectangle at (100, 100) is judged by the
        // point (199, 149). While the result is shown, a button's request is refused here as well.
        refuse("userStepUp", userId, kWallTip);
        return;
    }
    if (pk->isUserInPK(userId)) {
        refuse("userStepUp", userId, kInGroupTip);
        return;
    }
    // Must come before the emit: the signal carries the rectangle but not the seat, which
    // receivers read back from the PK manager.
    pk->matchDropSeat(rect);
    emit sigUserStepUp(PK_SEAT, userId, groupSeq, rect);
}

void CTableMicController::userStepDown(const QString& userId) {
    IVideoPKGate* pk = IVideoPKGate::current();
    if (!pk->isPKMode()) {
        emit sigUserStepDown(userId);
        return;
    }
    if (pk->isPKBegin()) {
        // Comes before the role check, so a student client also gets this tip; in the other PK
        // phases it only leaves a warning in the log.
        refuse("userStepDown", userId, kRunningDownTip);
        return;
    }
    if (!maySend("pk_remove_user", userId)) return;
    CSocketControl::instance()->pkRemoveUser(pk->getPKId(), userId);
}

void CTableMicController::openRTVoice(const QString& userId, int groupSeq) {
    // The role is tested first here, so a student client gets no PK tip.
    if (!maySend("open_rt_voice", userId)) return;
    if (IVideoPKGate::current()->isPKMode()) {
        refuse("openRTVoice", userId, kWallTip);
        return;
    }
    CSocketControl::instance()->openRTVoice(userId, groupSeq);
}

void CTableMicController::closeRTVoice(const QString& userId) {
    if (!maySend("close_rt_voice", userId)) return;
    CSocketControl::instance()->closeRTVoice(userId);
}
