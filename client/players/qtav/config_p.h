#pragma once

#include <QString>

namespace ConfigDetail {

// Moves the settings, playlist and history of the old data folder ("<appDir>/data",
// else "~/.QtAV") to their new places when the new settings file does not exist yet.
void moveOldData(const QString& appDir, const QString& settingsFile);

}  // namespace ConfigDetail
