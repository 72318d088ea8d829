#pragma once

#include "briefcoveredmsg.h"
#include "records/quizrecords.h"
#include "toolcontrolwidget.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

class CRedPacketAnimationButton;
class QHBoxLayout;
class QLabel;
class QTimer;

// A short-lived dimmed window over the classroom window that tells a student
// about one classroom moment (sign-in, an answer's result, red packets,
// praise, the group's answer rank). One instance shows one kind, except the
// red-packet instance, which the classroom window keeps and feeds.
class CBriefCoveredMsgWidget : public CToolControlWidget<QWidget> {
    Q_OBJECT

public:
    enum WidgetType {
        WidgetType_SignIn = 0,
        WidgetType_SignInSuccess = 1,
        WidgetType_SignInLate = 2,
        WidgetType_AnswerRight = 3,
        WidgetType_AnswerWrong = 4,
        WidgetType_SubmitEarly = 5,
        WidgetType_OrxAnswerDone = 6,
        WidgetType_SubmitLate = 7,
        WidgetType_RedPacket = 8,
        WidgetType_RedPacketGot = 9,
        WidgetType_RedPacketMissed = 10,
        WidgetType_Praise = 11,
        WidgetType_OrxAnswerRight = 12,
        WidgetType_OrxAnswerWrong = 13,
        WidgetType_AnswerRank = 14,
        WidgetType_NotAnswered = 16,
    };

    CBriefCoveredMsgWidget(int type, QWidget* parent);
    ~CBriefCoveredMsgWidget() override;

    void showWidget(BriefCoveredMsg msg);
    // The praise flight from one point to another.
    void showWidget(int type, const QPoint& from, const QPoint& to, QString praiseType,
                    QString userId);

    // The red-packet queue (kind 8) and the grab results (kinds 9, 10).
    void initRedPacketView();
    void removeGrabbedRedPacket();
    void refreshRedPacket();
    void showRedPacketGot(int coins);
    void showRedPacketMissed();
    void playPraiseAnimation(const QPoint& from, const QPoint& to, const QString& praiseType,
                             const QString& userId);
    // The group answer rank (kind 14): the card, then its zoom, banner and confetti.
    void setAnswerRank(const AnswerRankInfo& rankInfo);
    void playAnswerRankAnimation();

    // When the got or missed message `result` goes, the kept red-packet widget
    // drops the grabbed packet and shows the next; `afterwards` runs then too.
    static void followRedPacketResult(CBriefCoveredMsgWidget* result,
                                      CBriefCoveredMsgWidget* redPackets,
                                      std::function<void()> afterwards = {});

    void closeWidget();
    void setRecordWonderfulMoment(bool record) { m_recordWonderfulMoment = record; }
    QStringList praisedUserIds() const { return m_praisedUserIds; }

    QTimer* closeTimer() const { return m_closeTimer; }
    QTimer* redPacketTimer() const { return m_redPacketTimer; }
    QTimer* countdownTimer() const { return m_countdownTimer; }
    const QList<BriefRedPacket>& redPackets() const { return m_redPackets; }
    // The packet whose grab waits for its result; 0 when none.
    int grabbingRedPacketId() const { return m_grabbingRedPacketId; }
    QWidget* backgroundWidget() const { return m_backgroundWidget; }
    CRedPacketAnimationButton* redPacketButton() const { return m_redPacketButton; }
    QWidget* rankCard() const { return m_rankCard; }
    int praiseAnimationCount() const { return m_praiseAnimationCount; }
    bool recordWonderfulMoment() const { return m_recordWonderfulMoment; }

signals:
    void sigEndPraiseAnimation(bool bRecordWonderfulMoment = false);

public slots:
    void onMainWindowPosChange(int mainGlobalPosX, int mainGlobalPosY);
    void onCloseTimerTimeout();
    void onReceivedRedPacketTimer();
    void onBtSignInClicked();
    void onBtGrabRedPacketsClicked();
    void onPraiseAnimationFinished();
    // One second of an answer-result view's countdown.
    void onCountdownTimeout();

private:
    void showSignIn(int type, const QString& moviePath, const QString& text);
    void showAnswerResult(int type, int coins);
    void restoreMainWindow();

    bool m_recordWonderfulMoment = false;
    int m_praiseAnimationCount = 0;
    int m_grabbingRedPacketId = 0;
    int m_offsetX = 0;
    int m_offsetY = 0;
    QStringList m_praisedUserIds;
    QPointer<QWidget> m_parentWindow;
    QWidget* m_backgroundWidget = nullptr;
    QHBoxLayout* m_backgroundLayout = nullptr;
    QTimer* m_closeTimer = nullptr;
    QTimer* m_redPacketTimer = nullptr;
    CRedPacketAnimationButton* m_redPacketButton = nullptr;
    QList<BriefRedPacket> m_redPackets;
    QWidget* m_rankCard = nullptr;

    // The answer-result view's countdown: n seconds left, shown as "nS".
    QTimer* m_countdownTimer = nullptr;
    QLabel* m_countdownLabel = nullptr;
    int m_countdown = 3;
};
