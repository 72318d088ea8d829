/*
 * Gives the player tests a back end they can script and a record of what reached it.
 * ScriptedBackEnds installs a factory in CKtVoPlayer, and each ScriptedInnerPlayer made there
 * writes its calls into one shared Journal while answering state queries with a number the test
 * sets. Tests then compare the journal's text with the commands they expect. The manager reset,
 * the loopback tracker and the generated clip are separate helpers that don't touch the journal.
 */
#include "playersaitest.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

#include "cktvoplayer.h"
#include "cktvoplayermanager.h"
#include "ktvotest.h"
#include "session/ktvocore.h"
#include "trackreporter.h"

namespace PlayersAiTest {

// The calling thread is stored with the text, so a test can tell GUI calls from worker calls. The
// lock is needed because state reads and commands arrive on different threads.
void Journal::add(const QString& what) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.push_back({what, std::this_thread::get_id()});
}

// Returns a copy made under the lock. commands() and count() walk that copy without holding the
// mutex, so add() can go on meanwhile.
std::vector<Call> Journal::calls() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_calls;
}

QStringList Journal::commands() const {
    QStringList out;
    // The number of getState entries depends on timing. Without them the list can be compared
    // exactly.
    for (const Call& c : calls())
        if (c.what != QLatin1String("getState")) out << c.what;
    return out;
}

int Journal::count(const QString& what) const {
    int n = 0;
    for (const Call& c : calls())
        if (c.what == what) ++n;
    return n;
}

void Journal::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_calls.clear();
}

ScriptedInnerPlayer::ScriptedInnerPlayer(std::shared_ptr<Journal> j, int s)
    : state(s), journal(std::move(j)) {}

// The journal is shared, so this entry can still be read, and deletions counted, after the object
// is gone.
ScriptedInnerPlayer::~ScriptedInnerPlayer() {
    journal->add(QStringLiteral("destroyed"));
}

void ScriptedInnerPlayer::play(QString url) {
    journal->add("play(" + url + ")");
}
void ScriptedInnerPlayer::pause() {
    journal->add("pause");
}
void ScriptedInnerPlayer::stop() {
    journal->add("stop");
}
void ScriptedInnerPlayer::seek(qint64 ms) {
    journal->add(QStringLiteral("seek(%1)").arg(ms));
}
void ScriptedInnerPlayer::setMute(bool mute) {
    journal->add(QStringLiteral("mute(%1)").arg(mute ? 1 : 0));
}
int ScriptedInnerPlayer::getState() {
    journal->add(QStringLiteral("getState"));
    return state.load();
}
void ScriptedInnerPlayer::setPlayerVisible(bool visible) {
    journal->add(QStringLiteral("visible(%1)").arg(visible ? 1 : 0));
}
void ScriptedInnerPlayer::updateView() {
    journal->add(QStringLiteral("update"));
}
void ScriptedInnerPlayer::resizePlayer(int w, int h) {
    journal->add(QStringLiteral("resize(%1,%2)").arg(w).arg(h));
}
void ScriptedInnerPlayer::setPlayerGeometry(int x, int y, int w, int h) {
    journal->add(QStringLiteral("geometry(%1,%2,%3,%4)").arg(x).arg(y).arg(w).arg(h));
}

ScriptedBackEnds::ScriptedBackEnds(int state) : initialState(state) {
    // The lambda keeps a pointer to this object, so the destructor has to uninstall it. A type
    // other than 0 or 1 gets no back end.
    CKtVoPlayer::setBackEndFactory([this](int type, const QString&, QWidget*) -> CKtVoInnerPlayer* {
        if (type != 0 && type != 1) return nullptr;
        // These are plain pointers that delete nothing; they are valid just as long as the back
        // end lives.
        last = new ScriptedInnerPlayer(journal, initialState);
        made.push_back(last);
        return last;
    });
}

ScriptedBackEnds::~ScriptedBackEnds() {
    CKtVoPlayer::setBackEndFactory(nullptr);
}

void resetManager() {
    CKtVoPlayerManager::destroyInstance();
    // The worker thread's object is deleted on this thread's next turn.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

Tracker::Tracker() {
    m_ok = m_service.start();
    EXPECT_TRUE(m_ok) << m_service.errorString().toStdString();
    CKtVoCore::instance()->m_appConfig.urls.trackerUrl = m_service.url("/tracker/recordBatch");
    CTrackReporter::instance()->init("10001", "");
}

Tracker::~Tracker() {
    CTrackReporter::instance()->stop();
}

// JSON is nested as text here: a request body is an array of events, an event's "ep" is a string
// holding an object, and its "event_param" is another such string. The innermost object is
// returned, with "eid" and "event_large_type" copied in.
QList<QJsonObject> Tracker::events(const QString& eventId) {
    CTrackReporter::instance()->flush();
    // The sender posts its batch on a thread of its own; give it a moment.
    KtVoTest::waitFor([&] { return m_service.requests().size() > 0; }, 5000);
    QList<QJsonObject> out;
    for (const QJsonValue& r : m_service.requests()) {
        const QJsonArray body =
            QJsonDocument::fromJson(r.toObject().value("body").toString().toUtf8()).array();
        for (const QJsonValue& e : body) {
            const QJsonObject event = e.toObject();
            if (!eventId.isEmpty() && event.value("eid").toString() != eventId) continue;
            const QJsonObject ep =
                QJsonDocument::fromJson(event.value("ep").toString().toUtf8()).object();
            QJsonObject params =
                QJsonDocument::fromJson(ep.value("event_param").toString().toUtf8()).object();
            params.insert("eid", event.value("eid"));
            params.insert("event_large_type", ep.value("event_large_type"));
            out << params;
        }
    }
    return out;
}

std::string longMp4() {
    const QString file = KtVoTest::tempRoot() + "/long.mp4";
    // The clip is encoded once, 30 s at 5 fps or 150 frames, and later calls reuse the file.
    if (QFile::exists(file)) return file.toStdString();
    const KtVoTest::ChildResult r = KtVoTest::runProgram(
        "ffmpeg", {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                   "testsrc=size=160x90:rate=5:duration=30", "-c:v", "mpeg4", "-q:v", "8", file});
    if (!r.finished || r.exitCode != 0) {
        ADD_FAILURE() << "ffmpeg: " << r.err.toStdString();
        return std::string();
    }
    return file.toStdString();
}

}  // namespace PlayersAiTest
