#pragma once

#include <QString>

// Messages of the player windows to the classroom's pages, through the
// session's main window when it is a classroom window.
namespace PlayerPageMessages {

// "PLAYER_EVENT" {"close":"true","mediaId":id}; with `liveOnly` only under the
// live classroom window, else under any classroom window. True when sent.
bool sendCloseEvent(const QString& mediaId, bool liveOnly = false);

// "exit_micro_lesson_player" {"target":target} to the micro-lecture page.
bool sendMicroExit(const QString& target);

}  // namespace PlayerPageMessages
