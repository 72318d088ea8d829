/*
 * Passes the URL and position of a play request on to the stub log.
 */
#include "cktvoaibackupplayer.h"

#include "standincalls.h"

CKtVoAiBackupPlayer::CKtVoAiBackupPlayer(QWidget* parent) : QWidget(parent) {}

void CKtVoAiBackupPlayer::play(const QString& url, qint64 position) {
    StandinCalls::stub("CKtVoAiBackupPlayer", "play", url, position);
}
