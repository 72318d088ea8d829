#pragma once

#include <QString>

class CKtVoPlayer;
class QWidget;

// Stand-in of the player manager until the media players area replaces it:
// makes and queues the deletion of stand-in players. Main thread.
class CKtVoPlayerManager {
public:
    static CKtVoPlayerManager* instance();

    // Null for a back end other than 0 or 1.
    CKtVoPlayer* createPlayer(int backEnd, QString userId, QWidget* parent);
    // deleteLater(); null is ignored.
    void deletePlayer(CKtVoPlayer* player);
};
