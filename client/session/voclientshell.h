#pragma once

#include <QString>

#include <functional>

// The VoClientGlobal functions that show widgets of the kit, and the entry to
// the study room's interaction-scene upload (its work is in studyroomshell.h,
// registered at start-up). Main thread only.
namespace VoClientGlobal {

// Shows the message tip a page asks for with {"msgType", "msgText", "msgPos"}
// over the classroom main window; nothing without one, for bad JSON or an
// empty text.
void showWebToast(const QString& text);

// The toast for a failed service request (code 0: nothing).
void showRequestError(int code, const QString& message);

// Grabs the classroom main window and queues the picture for upload as a job
// of `sceneType` for `activityId`, through the upload the study room
// registers; without one it logs a line and does nothing.
void interactSceneScreenshotForWeixin(int sceneType, const QString& activityId);
void setInteractSceneUpload(std::function<void(int sceneType, const QString& activityId)> upload);

}  // namespace VoClientGlobal
