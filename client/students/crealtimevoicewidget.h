#pragma once

#include "records/ktuserinfo.h"

#include <QList>
#include <QRect>
#include <QWidget>

// Stand-in of the voice-connection panel until the students area replaces
// it: keeps its voice users and logs the rest.
class CRealTimeVoiceWidget : public QWidget {
    Q_OBJECT

public:
    explicit CRealTimeVoiceWidget(QWidget* parent = nullptr);

    void updateVoiceUsers(const QList<KtUserInfo>& users);
    // Takes the new values of the users it already holds.
    void updateVoiceUsersInfo(const QList<KtUserInfo>& users);
    // Appends the voice users with their video flag cleared.
    void getVoiceUsers(QList<KtUserInfo>& users) const;
    void clearVoiceUsers();
    // Null when the id holds no voice.
    const KtUserInfo* findVoiceItem(const QString& userId) const;
    void updateUserVolume(const QString& userId, int volume);
    bool isExpanded() const { return false; }
    QRect getStretchButtonRect() const { return QRect(); }
    void updateOperationControl();
    void updateTheme();

private:
    QList<KtUserInfo> m_users;
};
