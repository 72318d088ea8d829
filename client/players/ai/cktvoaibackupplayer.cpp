/*
 * Plays a recorded video in an area of its own, using a player taken from the process-wide player
 * manager. The constructor only builds the back button; the first play() creates the player, and
 * its commands then pass through the manager's queue. The destructor hands the player back for
 * queued removal.
 */
#include "cktvoaibackupplayer.h"

#include "aulinbasewindow.h"
#include "cktvoplayer.h"
#include "cktvoplayermanager.h"
#include "session/ktvocore.h"
#include "voclientglobal.h"

#include <QPushButton>

CKtVoAiBackupPlayer::CKtVoAiBackupPlayer(QWidget* parent) : QWidget(parent) {
    m_backButton = new QPushButton(this);
    m_backButton->setFocusPolicy(Qt::NoFocus);
    m_backButton->setCursor(Qt::PointingHandCursor);
    m_backButton->setFont(VoClientGlobal::iconFont(18));
    m_backButton->setText(QString(QChar(0xE650)));
    const int titleBarHeight = CKtVoCore::instance()->m_uiMessage.titleBarHeight;
    m_backButton->setGeometry(15, titleBarHeight / 2 - 10, 20, 20);
    m_backButton->setStyleSheet(
        "QPushButton{border-style:solid;border-width:0px;background:rgba(0,0,0,0.1);"
        "color:rgba(255,255,255,0.6);}");
    // Back goes as the classroom window's own back button.
    if (auto* window = qobject_cast<CAulinBaseWindow*>(CKtVoCore::instance()->mainWindow()))
        connect(m_backButton, &QPushButton::clicked, window, &CAulinBaseWindow::onBtBackClicked);
}

CKtVoAiBackupPlayer::~CKtVoAiBackupPlayer() {
    if (m_player) CKtVoPlayerManager::instance()->deletePlayer(m_player);
    m_player = nullptr;
}

void CKtVoAiBackupPlayer::play(const QString& url, qint64 startPosition) {
    if (!m_player) {
        const int type =
            CKtVoCore::instance()->m_appConfig.serverConfig.getAiPlayerType() == 1 ? 1 : 0;
        m_player = CKtVoPlayerManager::instance()->createPlayer(
            type, CKtVoCore::instance()->m_loginInfo.selfUser.userId, this);
        m_player->setPlayerGeometry(0, 0, width(), height());
        m_player->play(url, 0);
        // play() was given 0 and queued no seek of its own; this one is kept behind the waiting
        // play, or waits until a medium is opening.
        if (startPosition > 0) m_player->seek(startPosition);
        // The player's view is a child added after the button and would cover it.
        m_backButton->raise();
    }
    m_player->setPlayerVisible(true);
}
