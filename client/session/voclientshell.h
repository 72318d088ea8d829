#pragma once

#include <QString>

// The VoClientGlobal functions that show widgets of the kit or reach the
// study-room services (library ktvo_shell). Main thread only.
namespace VoClientGlobal {

// Shows the message tip a page asks for with {"msgType", "msgText", "msgPos"}
// over the classroom main window; nothing without one, for bad JSON or an
// empty text.
void showWebToast(const QString& text);

// The toast for a failed service request (code 0: nothing).
void showRequestError(int code, const QString& message);

// Grabs the classroom main window and queues the picture for upload as a job
// of `sceneType` for `activityId`.
void interactSceneScreenshotForWeixin(int sceneType, const QString& activityId);

// Starts the one-pass clean-up of old logs, dumps and recordings on a thread
// of its own, which ends and deletes itself when done.
void startRecordFileCleanup();

}  // namespace VoClientGlobal
