#pragma once

#include "cktvoplayer.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <functional>

class CKtVoPlayerMgrObj;
class QThread;
class QWidget;

// The AI-lesson players of the process. Commands of every player pass the
// worker's queues on a thread of its own and are carried out here, on the GUI
// thread, in the order the worker released them. GUI thread only.
class CKtVoPlayerManager : public QObject {
    Q_OBJECT

public:
    static CKtVoPlayerManager* instance();

    // Never null: an unsupported type gives a player without a back end.
    CKtVoPlayer* createPlayer(int type, QString uid, QWidget* parent);
    // Queues the player's removal; the caller stops using it.
    void deletePlayer(CKtVoPlayer* player);
    void notifyPlayerAction(VoPlayerActionData& data);
    // Deletes every player at once, not through the queue.
    void clearPlayers();

    // Developer test cases.
    void TestCase_1();
    void TestCase_2();
    void TestCase_3();
    void TestCase_4();
    void TestCase_5();
    void TestCase_6();
    // The two local videos the cases play; by default "samples/ai_sample_1.mp4"
    // and "samples/ai_sample_2.mp4" in the program folder.
    void setTestSamples(const QString& first, const QString& second);
    // Runs the delayed checks of the cases now instead of on their timers.
    void runTestChecksNow();

    // Stops the worker, waits for its thread and deletes the players; runs at
    // aboutToQuit, while the application object still lives.
    void shutdown();
    // Tests: shuts down and forgets the singleton, so the next instance() is new.
    static void destroyInstance();

    QMap<int, CKtVoPlayer*> players() const { return mPlayerMap; }
    CKtVoPlayerMgrObj* worker() const { return m_PlayerMgrObj; }
    QThread* workerThread() const { return m_PlayerMgrThread; }

signals:
    void QconsumeSignal();

public slots:
    void SetPtrNullptr(QObject* sender);
    void deletePlayer_Async(int playerId);
    void execPlayer(VoPlayerActionData data);

private:
    CKtVoPlayerManager();
    ~CKtVoPlayerManager() override;

    void deleteAllPlayers();
    // A player deleted without the manager: drops its entry and records.
    void forgetPlayer(int playerId, CKtVoPlayer* player);
    void later(int ms, std::function<void()> check);
    void beginCase(const char* name) const;
    void endCase(const char* name) const;
    CKtVoPlayer* playSample(const QString& uid, const QString& url);

    QMap<int, CKtVoPlayer*> mPlayerMap;
    CKtVoPlayerMgrObj* m_PlayerMgrObj = nullptr;
    QThread* m_PlayerMgrThread = nullptr;
    bool m_shutDown = false;
    QString m_sample1;
    QString m_sample2;
    QMap<int, std::function<void()>> m_testChecks;
    int m_nextCheck = 0;
};
