/*
 * Creates the lesson players, passes their commands to a worker object on a second thread and
 * carries out what that worker releases. A command goes from notifyPlayerAction() into the
 * worker's queue and comes back through a queued signal to execPlayer(), or to
 * deletePlayer_Async() for a removal, so back ends are driven on the GUI thread. The player map,
 * keyed by number, decides whether a returning command still has a target. Shutdown has to end the
 * worker before the players are deleted. The test cases at the end use the same players and queues
 * with local videos.
 */
#include "cktvoplayermanager.h"

#include "cktvoinnerplayer.h"
#include "cktvoplayermgrobj.h"
#include "cktvoqtavplayer.h"
#include "session/ktvocore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QThread>
#include <QTimer>

namespace {

CKtVoPlayerManager*& theInstance() {
    static CKtVoPlayerManager* manager = nullptr;
    return manager;
}

const QString kDashes = QString(50, QLatin1Char('-'));

}  // namespace

CKtVoPlayerManager* CKtVoPlayerManager::instance() {
    // A record can cross threads in a queued signal only if its type is registered; registering
    // again does no harm.
    qRegisterMetaType<VoPlayerActionData>("VoPlayerActionData");
    CKtVoPlayerManager*& manager = theInstance();
    if (!manager) manager = new CKtVoPlayerManager;
    return manager;
}

void CKtVoPlayerManager::destroyInstance() {
    CKtVoPlayerManager*& manager = theInstance();
    delete manager;
    manager = nullptr;
}

CKtVoPlayerManager::CKtVoPlayerManager() : QObject(nullptr) {
    qInfo() << "PMgr main thread" << QThread::currentThreadId();
    const QString samples =
        QDir::cleanPath(CKtVoCore::instance()->getExeConfigDir() + QStringLiteral("/../samples"));
    m_sample1 = samples + QStringLiteral("/ai_sample_1.mp4");
    m_sample2 = samples + QStringLiteral("/ai_sample_2.mp4");
    loadQtAVSeekConfig();

    m_PlayerMgrThread = new QThread;
    m_PlayerMgrObj = new CKtVoPlayerMgrObj;
    // The object has no parent, which moveToThread() requires, and its slots now run on the worker
    // thread when called by signal.
    m_PlayerMgrObj->moveToThread(m_PlayerMgrThread);
    connect(m_PlayerMgrThread, &QThread::finished, m_PlayerMgrObj, &QObject::deleteLater);
    connect(m_PlayerMgrThread, &QThread::finished, m_PlayerMgrThread, &QObject::deleteLater);
    connect(m_PlayerMgrThread, &QObject::destroyed, this, &CKtVoPlayerManager::SetPtrNullptr);
    connect(m_PlayerMgrObj, &QObject::destroyed, this, &CKtVoPlayerManager::SetPtrNullptr);
    // The worker emits these two signals on its own thread, so they are queued and the slots run
    // on the GUI thread.
    connect(m_PlayerMgrObj, &CKtVoPlayerMgrObj::QexecSignal, this, &CKtVoPlayerManager::execPlayer);
    connect(m_PlayerMgrObj, &CKtVoPlayerMgrObj::QremovedSignal, this,
            &CKtVoPlayerManager::deletePlayer_Async);
    connect(this, &CKtVoPlayerManager::QconsumeSignal, m_PlayerMgrObj,
            &CKtVoPlayerMgrObj::consumePlayerActions);
    // The worker and the players go while the application still lives.
    if (QCoreApplication* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &CKtVoPlayerManager::shutdown);
    m_PlayerMgrThread->start(QThread::InheritPriority);
    // Queued until the new thread's event loop runs; consumePlayerActions() then keeps that thread
    // to itself until stopExec(), so other calls to the worker are direct and guarded by its
    // mutex.
    emit QconsumeSignal();
}

CKtVoPlayerManager::~CKtVoPlayerManager() {
    qInfo() << "PMgr CKtVoPlayerManager Deconstruct with mPlayerMap.size" << mPlayerMap.size();
    shutdown();
}

void CKtVoPlayerManager::shutdown() {
    if (m_shutDown) return;
    m_shutDown = true;
    // The loop must be told to end first: quit() ends only the event loop, which can't return
    // while consumePlayerActions() is still running, and wait() would block forever.
    if (m_PlayerMgrObj) m_PlayerMgrObj->stopExec();
    if (m_PlayerMgrThread) {
        m_PlayerMgrThread->quit();
        m_PlayerMgrThread->wait();
        // The worker object went with the thread's end; the thread object
        // itself is deleted later on this thread.
        m_PlayerMgrObj = nullptr;
        m_PlayerMgrThread = nullptr;
    }
    deleteAllPlayers();
}

void CKtVoPlayerManager::deleteAllPlayers() {
    // Queues first: no record of these players is tried or released again,
    // and what was released but not yet carried out is dropped with them.
    if (m_PlayerMgrObj) m_PlayerMgrObj->dropQueues(mPlayerMap.keys());
    QCoreApplication::removePostedEvents(this, QEvent::MetaCall);
    // The map is emptied before the deletions because each one calls forgetPlayer(), which must
    // find no entry and must not change the map being walked.
    const QMap<int, CKtVoPlayer*> players = mPlayerMap;
    mPlayerMap.clear();
    qDeleteAll(players);
}

CKtVoPlayer* CKtVoPlayerManager::createPlayer(int type, QString uid, QWidget* parent) {
    // Takes the lowest free number: with 0 and 2 in the map the new player gets 1. Numbers are
    // reused, so later checks compare pointers as well.
    int id = 0;
    while (mPlayerMap.contains(id)) ++id;
    auto* player = new CKtVoPlayer(id, type, uid, parent);
    mPlayerMap.insert(id, player);
    // Player and back end are top-level widgets: one deleted from outside (a
    // sweep over the windows) is forgotten with its records, never deleted
    // again by a queued removal or a clear.
    connect(player, &QObject::destroyed, this, [this, id, player] { forgetPlayer(id, player); });
    // The player stays in the map when only its back end dies, but its waiting records point at
    // the dead object and have to go.
    if (CKtVoInnerPlayer* back = player->innerPlayer()) {
        connect(back, &QObject::destroyed, this, [this, id] {
            if (m_PlayerMgrObj) m_PlayerMgrObj->dropQueues({id});
        });
    }
    qInfo() << "PMgr createPlayer with playerId:" << id << ", uid:" << uid
            << "and mPlayerMap.size:" << mPlayerMap.size();
    return player;
}

void CKtVoPlayerManager::deletePlayer(CKtVoPlayer* player) {
    if (!player) return;
    qInfo() << "PMgr deletePlayer with playerId:" << player->getPlayerId()
            << ", uid:" << player->getUserId();
    // No back end is named, since a removal needs only the number. The record replaces the
    // player's waiting commands, and the player stays in the map until deletePlayer_Async() runs.
    VoPlayerActionData data;
    data.playerId = player->getPlayerId();
    data.action = CKtVoPlayer::Remove;
    notifyPlayerAction(data);
}

void CKtVoPlayerManager::notifyPlayerAction(VoPlayerActionData& data) {
    qDebug() << "into CKtVoPlayerManager::notifyPlayerAction, playerId:" << data.playerId
             << ",action:" << CKtVoPlayer::actionName(data.action) << ",time:" << data.time
             << ",mute:" << data.mute;
    // The pointer is null after shutdown; the command is then dropped silently.
    if (m_PlayerMgrObj) m_PlayerMgrObj->producePlayerAction(data);
}

void CKtVoPlayerManager::clearPlayers() {
    qInfo().noquote() << "PMgr"
                      << "CKtVoPlayerManager::clearPlayers"
                      << "BEGIN " + kDashes;
    deleteAllPlayers();
}

void CKtVoPlayerManager::execPlayer(VoPlayerActionData data) {
    qDebug() << "in CKtVoPlayerManager::execPlayer, playerId:" << data.playerId
             << ",action:" << CKtVoPlayer::actionName(data.action) << ",time:" << data.time
             << ",mute:" << data.mute << ",player is null:" << (data.player == nullptr);
    if (!data.player) return;
    // A record outlives its player only when the player was deleted directly.
    CKtVoPlayer* owner = mPlayerMap.value(data.playerId);
    // This also refuses a record whose number now belongs to a newer player.
    if (!owner || owner->innerPlayer() != data.player) return;
    switch (data.action) {
        case CKtVoPlayer::Play:
            data.player->play(QString(data.url));
            break;
        case CKtVoPlayer::Pause:
            data.player->pause();
            break;
        case CKtVoPlayer::Stop:
            data.player->stop();
            break;
        case CKtVoPlayer::Seek:
            data.player->seek(data.time);
            break;
        case CKtVoPlayer::Mute:
            data.player->setMute(data.mute);
            break;
        // Remove comes back through QremovedSignal instead.
        default:
            break;
    }
}

void CKtVoPlayerManager::deletePlayer_Async(int playerId) {
    auto it = mPlayerMap.find(playerId);
    if (it == mPlayerMap.end()) return;
    CKtVoPlayer* player = it.value();
    // Erased before the delete, so that forgetPlayer(), called by the destroyed signal, returns at
    // once.
    mPlayerMap.erase(it);
    delete player;
    qInfo() << "PMgr deletePlayer_Async with playerId:" << playerId
            << "and mPlayerMap.size:" << mPlayerMap.size();
}

void CKtVoPlayerManager::forgetPlayer(int playerId, CKtVoPlayer* player) {
    // They differ in a normal deletion, where the entry was taken out first, and when the number
    // has a new owner. The pointer is only compared, as the object is being destroyed.
    if (mPlayerMap.value(playerId) != player) return;
    mPlayerMap.remove(playerId);
    if (m_PlayerMgrObj) m_PlayerMgrObj->dropQueues({playerId});
    qInfo() << "PMgr player" << playerId << "was deleted from outside, forgotten; mPlayerMap.size:"
            << mPlayerMap.size();
}

// Only addresses are compared; the sender is already being torn down, so nothing on it may be
// called. A late signal from an object no longer stored here matches neither and is ignored.
void CKtVoPlayerManager::SetPtrNullptr(QObject* sender) {
    if (sender && sender == m_PlayerMgrThread) {
        m_PlayerMgrThread = nullptr;
        qInfo() << "PMgr set m_PlayerMgrThread with nullptr";
    } else if (sender && sender == m_PlayerMgrObj) {
        m_PlayerMgrObj = nullptr;
        qInfo() << "PMgr set m_PlayerMgrObj with nullptr";
    }
}

// ---- Developer test cases ------------------------------------------------------------

void CKtVoPlayerManager::setTestSamples(const QString& first, const QString& second) {
    m_sample1 = first;
    m_sample2 = second;
}

// A check is stored under a number, not in the timer, so that runTestChecksNow() can run it early;
// take() then gives the timer an empty function and the check isn't run twice.
void CKtVoPlayerManager::later(int ms, std::function<void()> check) {
    const int token = m_nextCheck++;
    m_testChecks.insert(token, std::move(check));
    QTimer::singleShot(ms, this, [this, token] {
        std::function<void()> check = m_testChecks.take(token);
        if (check) check();
    });
}

void CKtVoPlayerManager::runTestChecksNow() {
    // Copied and cleared first, so a check may call later() without disturbing this walk. They run
    // in order of registration, as the map sorts by token.
    const QMap<int, std::function<void()>> checks = m_testChecks;
    m_testChecks.clear();
    for (const std::function<void()>& check : checks) check();
}

void CKtVoPlayerManager::beginCase(const char* name) const {
    qDebug().noquote() << "PMgr" << name << "BEGIN " + kDashes;
}

void CKtVoPlayerManager::endCase(const char* name) const {
    qDebug().noquote() << "PMgr" << name << "END " + kDashes;
}

CKtVoPlayer* CKtVoPlayerManager::playSample(const QString& uid, const QString& url) {
    CKtVoPlayer* player = createPlayer(0, uid, nullptr);
    player->resizePlayer(500, 300);
    player->setPlayerVisible(true);
    player->play(url, 0);
    return player;
}

void CKtVoPlayerManager::TestCase_1() {
    static const char* name = "CKtVoPlayerManager::TestCase_1";
    beginCase(name);
    createPlayer(0, QStringLiteral("u1"), nullptr);
    CKtVoPlayer* second = createPlayer(0, QStringLiteral("u2"), nullptr);
    createPlayer(0, QStringLiteral("u3"), nullptr);
    // Only queued here: the map still holds the player at the next log line and loses it once the
    // worker's signal is handled.
    deletePlayer(second);
    qDebug() << "PMgr" << name << "mPlayerMap.size:" << mPlayerMap.size();
    later(3000, [this] {
        qDebug() << "PMgr" << name << "mPlayerMap.size:" << mPlayerMap.size();
        // Three made and one removed leaves two, provided the map was empty at the start.
        if (mPlayerMap.size() == 2) qDebug() << "PMgr" << name << "running success";
    });
    endCase(name);
}

void CKtVoPlayerManager::TestCase_2() {
    static const char* name = "CKtVoPlayerManager::TestCase_2";
    beginCase(name);
    createPlayer(0, QStringLiteral("u1"), nullptr);
    createPlayer(0, QStringLiteral("u2"), nullptr);
    createPlayer(0, QStringLiteral("u3"), nullptr);
    // Deletes directly, so the result can be checked on the next line without a delay.
    deleteAllPlayers();
    if (mPlayerMap.isEmpty()) qDebug() << "PMgr" << name << "running success";
    endCase(name);
}

void CKtVoPlayerManager::TestCase_3() {
    static const char* name = "CKtVoPlayerManager::TestCase_3";
    beginCase(name);
    for (int i = 0; i < 6; ++i) {
        CKtVoPlayer* player = createPlayer(0, QString::number(i), nullptr);
        player->resizePlayer(100, 100);
        qDebug() << "PMgr" << name << 100 * i;
        player->play(m_sample1, 0);
        player->setPlayerVisible(true);
    }
    endCase(name);
}

void CKtVoPlayerManager::TestCase_4() {
    static const char* name = "CKtVoPlayerManager::TestCase_4";
    beginCase(name);
    CKtVoPlayer* player = playSample(QStringLiteral("u1"), m_sample2);
    const int id = player->getPlayerId();
    later(60000, [this, player, id] {
        // The player may have gone meanwhile (clearPlayers).
        if (mPlayerMap.value(id) != player) return;
        // If the worker has not released the stop yet, the removal takes its place in the queue.
        player->stop();
        deletePlayer(player);
        qDebug() << "PMgr" << name << "running success";
    });
    endCase(name);
}

void CKtVoPlayerManager::TestCase_5() {
    static const char* name = "CKtVoPlayerManager::TestCase_5";
    beginCase(name);
    CKtVoPlayer* player = playSample(QStringLiteral("u1"), m_sample2);
    const int id = player->getPlayerId();
    later(60000, [this, player, id] {
        if (mPlayerMap.value(id) != player) return;
        // 1800000 ms is 30 minutes into the sample.
        player->seek(1800000);
        qDebug() << "PMgr" << name << "running success";
    });
    endCase(name);
}

void CKtVoPlayerManager::TestCase_6() {
    static const char* name = "CKtVoPlayerManager::TestCase_6";
    beginCase(name);
    CKtVoPlayer* player = playSample(QStringLiteral("u1"), m_sample2);
    const int id = player->getPlayerId();
    later(10000, [this, player, id] {
        if (mPlayerMap.value(id) != player) return;
        player->setMute(true);
        qDebug() << "PMgr" << name << "running success";
    });
    endCase(name);
}
