#pragma once

#include "records/grouprecords.h"
#include "videopkgate.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>

class QWidget;

// Stand-in of the video PK manager until the students area replaces it: keeps
// the PK id (-1 none), type and state value and logs every operation. Its
// phase queries read a phase that only setStandinPhase changes: the PK's own
// rules (who is in it, when it begins) are that area's, not guessed here.
// The stage control and the tiles read it through the gate it registers when
// first made.
class CVideoPKManager : public IVideoPKGate {
public:
    enum class Phase { None, Ready, Begun, Result };

    static CVideoPKManager* instance();
    ~CVideoPKManager() override;

    void setPKId(int id);
    int getPKId() const override { return m_pkId; }
    void setPKType(int type);
    int getPKType() const { return m_pkType; }
    void setPKState(int state);
    int getPKState() const { return m_pkState; }
    void updatePKState(const PKBasicInfo& info, const QString& state);

    // Ready, begun or result shown.
    bool isPKMode() const override;
    // Ready or begun.
    bool isPKInProgress() const override;
    bool isPKBegin() const override;
    bool isPKBeginOrResult() const;
    bool isPKResultShown() const override;
    bool isSelfInPK() const { return m_selfInPK; }
    bool isUserInPK(const QString&) const override { return false; }
    // No group panels without a stage.
    bool isPointInPKPanel(const QPoint&) const override { return false; }
    // Without a stage the stored seat stays as it was.
    void matchDropSeat(const QRect& globalRect) override;
    bool findUserSeat(const QString& userId, QRect& seatRect, QWidget*& seat) const;
    QWidget* getDropSeat(int side, int seat) const;
    // The seat a dragged user was dropped on: side and seat number, both 1
    // while none is stored (the stand-in stores none).
    void getDropSeat(bool& side, int& seat) const {
        side = true;
        seat = 1;
    }
    QStringList getPKUserIds() const { return {}; }
    QList<QWidget*> getPKVideoWidgets() const { return {}; }

    void createDispatcher();
    void closeDispatcher();
    void showPKSelection();
    void closePKSelection();
    void startPK(qint64 begin, qint64 end);
    void showPKResult(const QStringList& leftUsers, const QStringList& rightUsers);
    void closePKResult();
    void resetPK();
    void updatePKTime(qint64 begin, qint64 end, qint64 serverTime, qint64 first, qint64 second);
    void updatePKScores();
    // The users' coin counts of a refresh, user id to coins.
    void updatePKScores(const QMap<QString, int>& coins);
    void refreshPKProgress();
    void setGroupNames(const QString& left, const QString& right);
    void setGroupMembers(const QStringList& left, const QStringList& right);
    void updateUserOnline(const QString& userId, bool online);
    void updateUsersOnline(const QStringList& userIds);
    void updateUserPraise(const QString& userId, int count);
    void updateUserMediaState(const QString& userId, int mediaType, bool off);
    void updateUserVideoFrame(const QString& userId, const QImage& frame);
    void updateUserAudioVolume(const QString& userId, int volume);
    void setTableCleared(bool cleared);
    void setVoiceCleared(bool cleared);
    void updateTheme();

    // The stand-in's own: the phase the queries read.
    void setStandinPhase(Phase phase) { m_phase = phase; }
    // The stand-in's own: whether the own user stands in the PK.
    void setStandinSelfInPK(bool in) { m_selfInPK = in; }
    // Back to no PK (id -1, type, state 0, no phase, the own user outside).
    void resetStandin();

private:
    CVideoPKManager();

    int m_pkId = -1;
    int m_pkType = 0;
    int m_pkState = 0;
    Phase m_phase = Phase::None;
    bool m_selfInPK = false;
};
