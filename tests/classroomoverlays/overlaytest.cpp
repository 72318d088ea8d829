/*
 * Drives the overlay widgets from the outside, through the process-wide singletons they use: the
 * core's data path and settings, the tracking queue and the socket session. Tracking checks run in
 * order: startTracking() empties the queue, takeTracked() moves the new events into g_kept, and
 * trackedParams() reads only that kept copy. SocketPeer starts a local server, points the core at
 * it and connects, then answers questions about sent events by parsing the server's own record
 * list.
 */
#include "overlaytest.h"

#include "core/csocketcontrol.h"
#include "core/socketquittype.h"
#include "ktstore.h"
#include "ktvotest.h"
#include "session/ktvocore.h"
#include "toastmessage.h"
#include "trackreporter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QTest>

#include <cctype>

namespace OverlayTest {

void installMovies() {
    const QString to = CKtVoCore::instance()->getDataPath();
    for (const char* folder : {"gif", "apng"}) {
        const QString from = QStringLiteral(KTVO_OVERLAY_MOVIE_DIR "/") + QLatin1String(folder);
        QDir().mkpath(to + QLatin1Char('/') + QLatin1String(folder));
        QDirIterator it(from, QDir::Files);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString target =
                to + QLatin1Char('/') + QLatin1String(folder) + QLatin1Char('/') + it.fileName();
            // QFile::copy() refuses to overwrite, so a copy left by an earlier test has to go
            // first.
            QFile::remove(target);
            QFile::copy(file, target);
        }
    }
}

std::unique_ptr<QWidget> classroomWindow(const QSize& size) {
    auto window = std::make_unique<QWidget>();
    window->setGeometry(QRect(QPoint(20, 30), size));
    window->show();
    QTest::qWaitForWindowExposed(window.get());
    return window;
}

void drain() {
    // Handling one event may post another or ask for a deferred delete, hence several rounds.
    // processEvents() alone leaves deferred deletes queued here, so they are sent by type.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

QStringList toasts() {
    QStringList out;
    // Walks every widget of the application, so a toast waiting for its deferred delete is still
    // listed until drain() runs.
    for (QWidget* w : QApplication::allWidgets()) {
        auto* toast = qobject_cast<CToastMessage*>(w);
        if (toast && toast->tipText()) out.append(toast->tipText()->text());
    }
    return out;
}

namespace {

// Clears just the rows it has read, by their ids, so the next call reports only later events.
QList<TrackEventNode> takeNodes() {
    QList<TrackEventNode> nodes;
    KtStore::instance().takeAll(nodes);
    QList<int> ids;
    for (const TrackEventNode& n : nodes) ids << n.rowId;
    KtStore::instance().clearNodesByIds(ids, true);
    return nodes;
}

QList<TrackEventNode> g_kept;

}  // namespace

void startTracking() {
    CTrackReporter::instance()->init(QStringLiteral("vo-test"), QString());
    CTrackReporter::instance()->stop();  // queued only, never sent
    takeNodes();
    g_kept.clear();
}

QStringList takeTracked() {
    g_kept = takeNodes();
    QStringList ids;
    for (const TrackEventNode& n : g_kept) ids << n.event.eid();
    return ids;
}

// Works on the events of the last takeTracked() call, which must come first. Each match replaces
// the one before, so the last event wins; an id that was not seen gives an empty list.
QStringList trackedParams(const QString& eventId) {
    QStringList out;
    for (const TrackEventNode& n : g_kept) {
        if (n.event.eid() != eventId) continue;
        out.clear();
        const QMap<QString, QString> params = n.event.params();
        for (auto it = params.begin(); it != params.end(); ++it)
            out << it.key() + QLatin1Char('=') + it.value();
    }
    out.sort();
    return out;
}

bool SocketPeer::start(std::string& error) {
    if (!m_server.start(KtVoSioTest::ServerOptions(), error)) return false;
    if (!m_server.command(
            R"({"cmd":"ack","event":"normal_disconnect","args":[{"success":true}]})")) {
        error = "the server took no command";
        return false;
    }
    CKtVoCore* core = CKtVoCore::instance();
    // These settings must be in place before connectServer(), and they stay in the shared core
    // after stop().
    core->m_appConfig.urls.socketIoUrl = QString::fromStdString(m_server.url());
    core->m_courseInfo.lessonId = 4242;
    core->m_loginInfo.accessToken = QStringLiteral("tok");
    CSocketControl::instance()->connectServer();
    if (!KtVoTest::waitFor([] { return CSocketControl::instance()->isSocketOpened(); }, 10000)) {
        error = "the session did not open";
        return false;
    }
    return true;
}

void SocketPeer::stop() {
    CSocketControl::instance()->quit(SocketQuitType::MANUAL);
    // The server is kept up while the client closes its session, for five seconds at most.
    KtVoTest::waitFor([] { return !CSocketControl::instance()->isSocketOpened(); }, 5000);
    m_server.stop();
}

std::vector<Sent> SocketPeer::sent(const QString& name, size_t from) const {
    std::vector<Sent> out;
    const auto all = m_server.records();
    for (size_t i = from; i < all.size(); ++i) {
        if (!all[i].isPacket("in", "message")) continue;
        const std::string data = all[i].str("data");
        // A leading 2 marks a Socket.IO event, and digits after it are the acknowledgement id. For
        // 217["name",{}] the scan stops at index 3, where the JSON array begins. Other packet
        // types are skipped.
        if (data.size() < 2 || data[0] != '2') continue;
        size_t start = 1;
        while (start < data.size() && std::isdigit(static_cast<unsigned char>(data[start])))
            ++start;
        const QJsonArray array =
            QJsonDocument::fromJson(QByteArray::fromStdString(data.substr(start))).array();
        if (array.isEmpty() || array.at(0).toString() != name) continue;
        out.push_back({name, array.size() > 1 ? array.at(1) : QJsonValue()});
    }
    return out;
}

// Each poll rebuilds the list, so nothing is counted twice. After five seconds it returns what it
// has, possibly fewer than n, so callers must check the size.
std::vector<Sent> SocketPeer::waitSent(const QString& name, size_t n, size_t from) const {
    std::vector<Sent> out;
    KtVoTest::waitFor(
        [&] {
            out = sent(name, from);
            return out.size() >= n;
        },
        5000);
    return out;
}

}  // namespace OverlayTest
