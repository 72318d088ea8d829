#pragma once

#include <QString>

// The VoClientGlobal functions that reach the study room's uploads and
// clean-up. Main thread only.
namespace VoClientGlobal {

// The study room's interaction-scene upload: grabs the classroom main window
// and queues the picture for upload as a job of `sceneType` for `activityId`.
void uploadInteractSceneScreenshot(int sceneType, const QString& activityId);
// Hands it to interactSceneScreenshotForWeixin (voclientshell.h); at start-up.
void installInteractSceneUpload();

// Starts the one-pass clean-up of old logs, dumps and recordings on a thread
// of its own, which ends and deletes itself when done.
void startRecordFileCleanup();

}  // namespace VoClientGlobal
