#pragma once

#include "cpkresultwidget.h"
#include "ctransitionpagewidget.h"
#include "cvsdispatcher.h"
#include "pkshowinfo.h"
#include "records/grouprecords.h"
#include "records/ktuserinfo.h"
#include "videopkgate.h"

#include <QImage>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>

class CCameraDisplayWidget;
class QWidget;

// The client's video PK: its state as the server leads it through ready,
// running and the result page, and its three windows (the teacher's size
// selection, the stage with its two groups, the result page). The classroom
// window hands it the server's events; the stage control and the tiles ask
// it, through the gate it registers, whether a PK stands in their way.
// Main thread only.
class CVideoPKManager : public QObject, public IVideoPKGate {
    Q_OBJECT

public:
    // 0 idle, 1 preparing (the client clears the stage and voices), 2 ready
    // (the teacher seats students), 3 running, 4 result shown.
    enum State { IDLE = 0, PREPARING = 1, READY = 2, RUNNING = 3, RESULT_SHOWN = 4 };

    static CVideoPKManager* instance();
    ~CVideoPKManager() override;

    void setPKState(const int& state);
    int getPKState() const { return m_pkState; }
    void setPKId(int id);
    int getPKId() const override { return m_pkId; }
    // Students a side, 1 to 3.
    void setPKType(int type);
    int getPKType() const { return m_pkType; }
    // From the server's texts: "READY" 2, "BEGIN" 3, "CLOSE" with "UI_OPEN"
    // 4, anything else 0.
    void updatePKState(const QString& state, const QString& uiState);
    // Back to idle; an open selection window stays.
    void resetPK();

    bool isPKInProgress() const override;
    bool isPKMode() const override;
    bool isPKBegin() const override;
    bool isPKBeginOrResult() const;
    bool isPKResultShown() const override;
    // A student client's own user sits in a group.
    bool isSelfInPK() const;
    bool isUserInPK(const QString& userId) const override;
    // Left group first, each in seat order.
    QStringList getPKUserIds() const;
    bool isPointInPKPanel(const QPoint& globalPoint) const override;
    // An online seated user only: the seat's global rectangle and its tile.
    bool findUserSeat(const QString& userId, QRect& seatRect, QWidget*& seat) const;
    QList<CCameraDisplayWidget*> getPKVideoWidgets() const;

    // The teacher's PK tool.
    void showPKSelection();
    void closePKSelection();
    // Preparation: once both are true (in state 1) the server is asked to
    // open the PK.
    void setTableCleared(bool cleared);
    void setVoiceCleared(bool cleared);

    void createDispatcher();
    void closeDispatcher();
    void refreshDispatcherButtons();
    void setGroupNames(const QString& left, const QString& right);
    void setGroupMembers(const QList<PKUserExtraInfo>& left, const QList<PKUserExtraInfo>& right);
    // The start transition over the classroom; the clock starts when it ends.
    void startPK(qint64 beginTime);
    // Server clock, ms.
    void updatePKTime(qint64 beginTime, qint64 serverNow, qint64 endTime);
    // User id to total coin count.
    void updatePKScores(const QMap<QString, int>& coins);
    void updateUserPraise(const QString& userId, int count);
    void refreshPKProgress();
    void updateUserOnline(bool online, const KtUserInfo& user);
    void updateUsersOnline(bool online, const QList<KtUserInfo>& users);
    // Media type 1 camera, 2 microphone.
    void updateUserMediaState(const QString& userId, int mediaType, bool off);
    void updateUserVideoFrame(const QString& userId, const QImage& frame);
    // 0 to 255.
    void updateUserAudioVolume(const QString& userId, int volume);
    // Stores the seat a drop on `globalRect` lands on; without a stage the
    // stored seat stays.
    void matchDropSeat(const QRect& globalRect) override;
    // The stored seat: its group and 1-based number.
    void getDropSeat(bool& isLeft, int& seat) const;
    // The result page from the server's lists, increments as the server gave them.
    void showPKResult(const QList<PKUserExtraInfo>& left, const QList<PKUserExtraInfo>& right);
    void showResultWidget(const PkShowInfo& info);
    // The page goes; idle again.
    void closePKResult();
    void updateTheme();

    // What the windows and the clock stand at.
    CVSDispatcher* dispatcher() const { return m_dispatcher; }
    CPkResultWidget* resultWidget() const { return m_resultWidget; }
    QWidget* selectionWindow() const { return m_selectionWindow; }
    CTransitionPageWidget* transitionPage() const { return m_transitionPage; }
    QString leftGroupName() const { return m_leftGroupName; }
    QString rightGroupName() const { return m_rightGroupName; }
    qint64 beginTime() const { return m_beginTime; }
    qint64 endTime() const { return m_endTime; }
    bool isTransitionDone() const { return m_transitionDone; }
    bool isTableCleared() const { return m_tableCleared; }
    bool isVoiceCleared() const { return m_voiceCleared; }

private:
    CVideoPKManager();

    bool hasStage() const;
    void onBtCommandClick();
    void onBtCloseClick();
    void onTransitionFinished();
    void askBeforeEnding(const QString& objectName, const QString& content, const QString& event,
                         bool end);
    void sendReadyOnceCleared();

    QPointer<QWidget> m_selectionWindow;
    QPointer<CVSDispatcher> m_dispatcher;
    QPointer<CTransitionPageWidget> m_transitionPage;
    int m_pkState = IDLE;
    int m_pkId = -1;
    int m_pkType = 0;
    bool m_tableCleared = false;
    bool m_voiceCleared = false;
    bool m_transitionDone = false;
    int m_dropSeat = 0;
    bool m_dropIsLeft = true;
    QPointer<CPkResultWidget> m_resultWidget;
    QString m_leftGroupName;
    QString m_rightGroupName;
    qint64 m_beginTime = 0;
    qint64 m_endTime = 0;
};
