#pragma once

#include <QString>
#include <QWidget>

// Stand-in of the AI lesson's backup player until the media players area
// replaces it: logs what it is asked to play and plays nothing.
class CKtVoAiBackupPlayer : public QWidget {
    Q_OBJECT

public:
    explicit CKtVoAiBackupPlayer(QWidget* parent = nullptr);

    void play(const QString& url, qint64 position);
};
