/*
 * Takes requests from pages and tools and passes them to registered handlers or on as signals, and
 * keeps the media flags in the on-stage list of CKtVoCore. Handlers live in function-local statics
 * and are looked up at the moment a slot runs, so a feature has to register only before its first
 * request. The state queries and the update share findOnTableUser, which points into the session's
 * own list.
 */
#include "uifeatures.h"

#include "aulinbasewindow.h"
#include "screenshot.h"
#include "session/ktvocore.h"

#include <QDebug>
#include <QPixmap>
#include <QWidget>

namespace {

// Built on first use, and the setters are static, so a feature can register before the hub itself
// is created.
Uifeatures::DeviceCheckHandlers& deviceCheck() {
    static Uifeatures::DeviceCheckHandlers handlers;
    return handlers;
}

Uifeatures::CoursewarePlayerHandlers& players() {
    static Uifeatures::CoursewarePlayerHandlers handlers;
    return handlers;
}

std::function<void(const QPixmap&)>& screenshotUpload() {
    static std::function<void(const QPixmap&)> upload;
    return upload;
}

// Runs a feature's handler, or says once a call that it has none.
template <typename Handler, typename... Args>
void runHandler(const Handler& handler, const char* what, Args&&... args) {
    // Calling an empty std::function would throw, hence the test before every call.
    if (handler)
        handler(std::forward<Args>(args)...);
    else
        qWarning() << "Uifeatures: no handler registered for" << what;
}

}  // namespace

Uifeatures* Uifeatures::instance() {
    static Uifeatures hub;
    return &hub;
}

void Uifeatures::setDeviceCheckHandlers(DeviceCheckHandlers handlers) {
    // Replaces the whole set: a handler left empty in the new one is gone, even if an earlier call
    // had supplied it.
    deviceCheck() = std::move(handlers);
}

void Uifeatures::setCoursewarePlayerHandlers(CoursewarePlayerHandlers handlers) {
    players() = std::move(handlers);
}

void Uifeatures::setWorkOrderScreenshotUpload(std::function<void(const QPixmap&)> upload) {
    screenshotUpload() = std::move(upload);
}

// The result points at the list's own entry, so writes through it change the session; do not keep
// it across a change to the list.
KtUserInfo* Uifeatures::findOnTableUser(const QString& userId) {
    if (userId.isEmpty()) return nullptr;
    for (KtUserInfo& user : CKtVoCore::instance()->m_courseInfo.onTableUsers)
        if (user.userId.compare(userId, Qt::CaseInsensitive) == 0) return &user;
    return nullptr;
}

bool Uifeatures::isUserOnTable(const QString& userId) {
    const KtUserInfo* user = findOnTableUser(userId);
    // Being in the list is not enough, since updateUserMediaState can clear the flag and leave the
    // entry in place.
    return user && user->onTable;
}

bool Uifeatures::isUserOnMic(const QString& userId) {
    const KtUserInfo* user = findOnTableUser(userId);
    return user && user->onRtVoice;
}

void Uifeatures::updateUserMediaState(const QString& userId, bool onTable, bool onMic) {
    if (KtUserInfo* user = findOnTableUser(userId)) {
        user->onTable = onTable;
        user->onRtVoice = onMic;
        return;
    }
    // Added even when both flags are false; fields other than the id and the flags keep their
    // KtUserInfo defaults.
    KtUserInfo user;
    user.userId = userId;
    user.onTable = onTable;
    user.onRtVoice = onMic;
    CKtVoCore::instance()->m_courseInfo.onTableUsers.append(user);
}

void Uifeatures::onHandleSysMenu(QString type, bool flag) {
    // The case of the action does not matter, so "DEVICETEST" opens the check too; `flag` arrives
    // in the handler as inClassroom.
    if (type.compare(QLatin1String("deviceTest"), Qt::CaseInsensitive) == 0)
        runHandler(deviceCheck().openDeviceDetection, "the device check", flag);
    // "about" is known and needs nothing here; other actions are not ours.
}

void Uifeatures::onWorkOrderChatRequest(WorkOrderChatRequestType type, QString data) {
    if (type == WorkOrderChatRequestType::SCREEN_SHOT) {
        // The cast gives null both without a main window and for one that is not a classroom
        // window; either way the request ends without a log line.
        auto* window = qobject_cast<CAulinBaseWindow*>(CKtVoCore::instance()->mainWindow());
        if (!window) return;
        // The argument is evaluated before runHandler looks at the handler, so the window is
        // grabbed even when no upload is registered.
        runHandler(screenshotUpload(), "the ticket chat's screenshot",
                   ScreenShot::grabWidget(window));
    } else if (type == WorkOrderChatRequestType::CLOSE_CHAT) {
        WorkOrderChatInfo info;
        // Empty data gives ticket id 1, "42" gives 42, and text that is not a number gives 0. The
        // result handler below receives the text itself, not this number.
        info.ticketId = data.isEmpty() ? 1 : data.toInt();
        emit sigSetWorkOrderChatVisible(false, info);
        runHandler(deviceCheck().showFeedbackResult, "the ticket result", data);
    }
}

void Uifeatures::onCoursewareOpenPlayer(QString strValue, QWidget* widget) {
    runHandler(players().openPlayer, "the courseware player", strValue, widget);
}

void Uifeatures::onCoursewareClosePlayer(QString strValue) {
    runHandler(players().closePlayer, "the courseware player", strValue);
}

void Uifeatures::onCoursewareStartMicroLessonPlayer(QString strValue, QWidget* widget) {
    runHandler(players().startMicroLessonPlayer, "the micro-lesson player", strValue, widget);
}

void Uifeatures::onCoursewareEndMicroLessonPlayer() {
    runHandler(players().endMicroLessonPlayer, "the micro-lesson player");
}
