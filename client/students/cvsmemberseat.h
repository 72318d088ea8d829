#pragma once

#include "ccameradisplaywidget.h"
#include "pkshowinfo.h"
#include "records/grouprecords.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;

// One seat of a video PK group: a placeholder while it is free, the seated
// student's live video tile while it is taken. A seat keeps its tile while
// the same user sits in it, so counters and online changes do not flicker.
// Main thread only.
class CVSMemberSeat : public QWidget {
    Q_OBJECT

public:
    // Seat states.
    enum { SEAT_FREE = 1, SEAT_ONLINE = 2, SEAT_OFFLINE = 3 };

    explicit CVSMemberSeat(QWidget* parent = nullptr);
    ~CVSMemberSeat() override;

    // Seats the user (an empty id frees the seat). With countersOnly and the
    // same user as now only the counters are taken over.
    void setUserInfo(const PKUserExtraInfo& info, bool countersOnly);
    // `empty` frees the seat; otherwise an occupied seat turns online or
    // offline and keeps its user.
    void setOnline(bool online, bool empty);
    void setThumbUp(int count);
    void setCoinCount(int count);
    // 1 camera, 2 microphone; on the tile of the seated user.
    void setDeviceMuted(int mediaType, bool off);
    // Reach the tile only when its user is `userId`; true when it was.
    bool renderVideoFrame(const QString& userId, const QImage& frame);
    bool setAudioVolume(const QString& userId, int volume);

    bool isFree() const { return m_seatState == 0 || m_seatState == SEAT_FREE; }
    bool isOnline() const { return m_seatState == SEAT_ONLINE; }
    int seatState() const { return m_seatState; }
    int joinTime() const { return m_userInfo.joinTime; }
    QString userId() const { return m_userInfo.userId; }
    const PKUserExtraInfo& userInfo() const { return m_userInfo; }
    CCameraDisplayWidget* videoTile() const { return m_videoTile; }
    // The seat's gains, name and head picture.
    PkShowUser showUser() const;

    QWidget* placeholder() const { return m_placeholder; }
    QLabel* placeholderIcon() const { return m_placeholderIcon; }
    QLabel* placeholderText() const { return m_placeholderText; }

private:
    void setSeatState(int state);
    void createVideoTile();
    void dropVideoTile();

    QWidget* m_placeholder = nullptr;
    QLabel* m_placeholderIcon = nullptr;
    QLabel* m_placeholderText = nullptr;
    QPointer<CCameraDisplayWidget> m_videoTile;
    int m_seatState = SEAT_FREE;
    PKUserExtraInfo m_userInfo;
};
