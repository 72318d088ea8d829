#pragma once

#include <QWidget>

class CKtVoPlayer;
class QPushButton;

// The full-area player that replaces an AI lesson by a recorded video, with a
// small back button over it that leaves through the classroom main window.
class CKtVoAiBackupPlayer : public QWidget {
    Q_OBJECT

public:
    explicit CKtVoAiBackupPlayer(QWidget* parent = nullptr);
    ~CKtVoAiBackupPlayer() override;

    // Only the first call creates and starts the player; later calls show it.
    void play(const QString& url, qint64 startPosition);

    CKtVoPlayer* player() const { return m_player; }
    QPushButton* backButton() const { return m_backButton; }

private:
    CKtVoPlayer* m_player = nullptr;
    QPushButton* m_backButton = nullptr;
};
