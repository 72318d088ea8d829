/*
 * Makes sample media with ffmpeg and records what players report, so tests can wait for events and
 * then inspect them. Callbacks append to a mutex-guarded Recorder from whichever thread delivers
 * them, while the test thread polls copies of the list through waitFor. SdkPlayer ties a player to
 * its two observers and releases it before they are destroyed. Media is built under a lock file
 * and reused by later processes through a marker file.
 */
#include "mediatest.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>

#include <cstring>

#include "ktvotest.h"

namespace MediaTest {

namespace {

// Tests never play to a device.
const bool g_nullSink = [] {
    // Set during static initialisation, so it is in the environment before a test body creates a
    // player.
    qputenv("KTVO_AUDIO_SINK", "null");
    return true;
}();

bool ffmpeg(const QStringList& args) {
    // -nostdin keeps ffmpeg from reading the terminal, and -y lets it replace files left by an
    // unfinished earlier run.
    QStringList all{"-nostdin", "-loglevel", "error", "-y"};
    all << args;
    const KtVoTest::ChildResult r = KtVoTest::runProgram("ffmpeg", all);
    if (!r.finished || r.exitCode != 0) {
        ADD_FAILURE() << "ffmpeg " << args.join(' ').toStdString() << ": " << r.err.toStdString();
        return false;
    }
    return true;
}

}  // namespace

int scaled(int ms) { return KtVoTest::scaledMs(ms); }

bool waitFor(const std::function<bool()>& done, int ceilingMs) {
    return KtVoTest::waitFor(done, ceilingMs);
}

int64_t msSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
}

namespace {

// Makes the media into `d`; false after a failure (reported).
bool makeMedia(const QString& d) {
    // Each step runs only while `ok` holds, so the first failure skips the rest.
    const QString mp4 = d + "/bars.mp4";
    const QStringList source{
        "-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=3",
        "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=3"};
    const QStringList codecs{"-c:v", "mpeg4", "-q:v", "5",        "-c:a",
                             "aac",  "-b:a",  "64k",  "-shortest"};
    bool ok = ffmpeg(source + codecs + QStringList{mp4});
    ok = ok &&
         ffmpeg(source + codecs + QStringList{"-movflags", "+faststart", d + "/bars_fast.mp4"});
    ok = ok && ffmpeg({"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=3",
                       d + "/tone.wav"});
    ok = ok && ffmpeg({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=1", "-c:v",
                       "mjpeg", "-pix_fmt", "yuvj420p", d + "/bars.avi"});
    // The plain MP4 has its index at the end, so the first half has none. The halving rounds down
    // the same way in both places: 100001 bytes would give 50000. A missing source reads as empty
    // and fails the size check.
    const QByteArray whole = readFile(mp4.toStdString());
    QFile cut(d + "/bars_cut.mp4");
    ok = ok && whole.size() > 1000 && cut.open(QIODevice::WriteOnly) &&
         cut.write(whole.left(whole.size() / 2)) == whole.size() / 2;
    cut.close();
    QFile text(d + "/notes.mp4");
    ok = ok && text.open(QIODevice::WriteOnly) && text.write("lesson notes, not a video\n") > 0;
    return ok;
}

}  // namespace

const Media& media() {
    // Made once per build tree; test processes running at once take turns.
    static Media m;
    // mp4 is filled only once the files are ready, so after a failure the paths stay empty and the
    // next call tries again.
    if (!m.mp4.empty()) return m;
    // The folder outlives the test run, and its marker stops makeMedia from running again. A
    // change to the media therefore needs a new folder name or an emptied folder.
    const QString d = KtVoTest::binaryDir() + "/tests/mediaplayer-media-v1";
    QDir().mkpath(d);
    QLockFile lock(d + "/.lock");
    lock.setStaleLockTime(120000);
    EXPECT_TRUE(lock.tryLock(scaled(120000)));
    // Checked under the lock, since another process may have made the files during the wait. The
    // marker is written last, so a run killed halfway leaves none and everything is made again.
    if (!QFile::exists(d + "/ready")) {
        if (!makeMedia(d)) {
            ADD_FAILURE() << "the test media could not be made in " << d.toStdString();
            return m;
        }
        QFile ready(d + "/ready");
        EXPECT_TRUE(ready.open(QIODevice::WriteOnly));
    }
    m.mp4 = (d + "/bars.mp4").toStdString();
    m.faststart = (d + "/bars_fast.mp4").toStdString();
    m.wav = (d + "/tone.wav").toStdString();
    m.truncated = (d + "/bars_cut.mp4").toStdString();
    m.mjpeg = (d + "/bars.avi").toStdString();
    m.text = (d + "/notes.mp4").toStdString();
    m.missing = (d + "/no_such_video.mp4").toStdString();
    return m;
}

QByteArray readFile(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

// Linux lists one directory per thread here, so the count includes the main thread and those
// started by libraries.
int processThreads() {
    return int(QDir("/proc/self/task").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

// ---- Recorder -------------------------------------------------------------------------

void Recorder::add(const std::string& name, std::vector<int64_t> values) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Thread and time are taken in the callback's own thread. Reading the clock under the lock
        // keeps the times in the same order as the list.
        m_events.push_back({name, std::move(values), std::this_thread::get_id(), Clock::now()});
    }
    m_changed.notify_all();
}

std::vector<Event> Recorder::events() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_events;
}

std::vector<Event> Recorder::events(const std::string& name) const {
    std::vector<Event> out;
    // Filters a copy, so the mutex is not held here. It is not recursive, so calling events() with
    // it locked would deadlock.
    for (const Event& e : events())
        if (e.name == name) out.push_back(e);
    return out;
}

std::vector<int64_t> Recorder::firstValues(const std::string& name) const {
    std::vector<int64_t> out;
    // An event without values, such as "preload", counts as 0, so the result has one entry per
    // event.
    for (const Event& e : events(name)) out.push_back(e.values.empty() ? 0 : e.values[0]);
    return out;
}

bool Recorder::waitFor(const std::function<bool(const Recorder&)>& done, int ceilingMs) const {
    // `done` runs without the mutex held and may call any reading method. The qualified name is
    // needed because the member waitFor hides the free function.
    return MediaTest::waitFor([&] { return done(*this); }, ceilingMs);
}

// Looks at the whole record, so a value that arrived before the call counts too. Call clear()
// first to wait for a new one.
bool Recorder::waitForValue(const std::string& name, int64_t value, int ceilingMs) const {
    return waitFor(
        [&](const Recorder& r) {
            for (int64_t v : r.firstValues(name))
                if (v == value) return true;
            return false;
        },
        ceilingMs);
}

void Recorder::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_events.clear();
}

// ---- Core listener ----------------------------------------------------------------------

void CoreRecorder::onOpened(const KtMedia::MediaInfo& info) {
    {
        // The info is stored before the event is added, so a test that has seen "opened" can read
        // info() at once.
        std::lock_guard<std::mutex> lock(m_infoMutex);
        m_info = info;
    }
    add("opened", {info.durationMs});
}

void CoreRecorder::onVideoFrame(const KtMedia::VideoFrame& frame) {
    EXPECT_TRUE(frame.data[0] && frame.data[1] && frame.data[2]);
    EXPECT_GE(frame.stride[0], frame.width);
    // Chroma planes are half as wide, rounded up: width 320 needs 160 bytes a row, 321 needs 161.
    EXPECT_GE(frame.stride[1], (frame.width + 1) / 2);
    add("frame", {frame.ptsMs, frame.width, frame.height, frame.converted ? 1 : 0, frame.index});
    // The event is recorded first, so a test can see the frame while onFrame still holds the
    // callback. No lock guards onFrame; set it before frames arrive.
    if (onFrame) onFrame(frame);
}

KtMedia::MediaInfo CoreRecorder::info() const {
    std::lock_guard<std::mutex> lock(m_infoMutex);
    return m_info;
}

// ---- Stand-in observers -------------------------------------------------------------------

void PlayerObserver::called(const std::string& name, std::vector<int64_t> values) {
    // `inside` stays true through the recording and the delay. With blockMs set, a test can wait
    // for the event and act while the callback is still running.
    inside = true;
    add(name, std::move(values));
    if (const int ms = blockMs.load()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    inside = false;
}

void PlayerObserver::onPlayerStateChanged(KtMediaPlayer::MEDIA_PLAYER_STATE state,
                                          KtMediaPlayer::MEDIA_PLAYER_REASON reason) {
    called("state", {state, reason});
}
void PlayerObserver::onPositionChanged(int64_t position) {
    called("position", {position});
}
void PlayerObserver::onPlayerEvent(KtMediaPlayer::MEDIA_PLAYER_EVENT event) {
    called("event", {event});
}
void PlayerObserver::onMetaData(int type, const void*, int length) {
    called("metadata", {type, length});
}
void PlayerObserver::onBufferUpdated(int64_t bufferedMs, int percent) {
    called("buffer", {bufferedMs, percent});
}
void PlayerObserver::onPlayerInfo(int code, int value) {
    called("info", {code, value});
}
void PlayerObserver::onPreloadCompleted() {
    called("preload", {});
}

void FrameObserver::onFrame(const agora::media::base::VideoFrame* frame) {
    inside = true;
    add("frame", {frame->type, frame->width, frame->height, frame->yStride, frame->uStride,
                  frame->vStride, frame->renderTimeMs});
    // The header is recorded in any case; the picture is kept only when there is a Y plane and a
    // positive size.
    if (frame->yBuffer && frame->width > 0 && frame->height > 0) {
        std::vector<uint8_t> y(size_t(frame->width) * size_t(frame->height));
        // Rows are copied one by one because the stride may exceed the width: with width 318 and
        // stride 320, row 1 moves from offset 320 to 318.
        for (int r = 0; r < frame->height; ++r)
            std::memcpy(y.data() + size_t(r) * size_t(frame->width),
                        frame->yBuffer + size_t(r) * size_t(frame->yStride), size_t(frame->width));
        // Only the move happens under the lock, so lastY() does not wait for the row copies.
        std::lock_guard<std::mutex> lock(m_yMutex);
        m_lastY = std::move(y);
    }
    if (const int ms = blockMs.load()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    inside = false;
}

std::vector<uint8_t> FrameObserver::lastY() const {
    std::lock_guard<std::mutex> lock(m_yMutex);
    return m_lastY;
}

// The player is given the addresses of the two member observers, so this object must stay in place
// until release(). If creation fails, get() returns null and the test has a recorded failure.
SdkPlayer::SdkPlayer() : m_player(createAgoraMediaPlayer()) {
    if (!m_player) {
        ADD_FAILURE() << "no player";
        return;
    }
    EXPECT_EQ(m_player->initialize(KtMediaPlayer::PlayerContext()), 0);
    EXPECT_EQ(m_player->registerPlayerObserver(&observer), 0);
    EXPECT_EQ(m_player->registerVideoFrameObserver(&frames), 0);
}

SdkPlayer::~SdkPlayer() {
    // The body runs before members are destroyed, so both observers still exist while the player
    // shuts down.
    release();
}

void SdkPlayer::release() {
    if (!m_player) return;
    EXPECT_EQ(m_player->release(true), 0);
    // Cleared so that a second call, such as the destructor's after an explicit release(), does
    // nothing.
    m_player = nullptr;
}

std::vector<int64_t> states(const PlayerObserver& observer) {
    // Takes the first value of each "state" event and leaves out the reason stored second.
    return observer.firstValues("state");
}

}  // namespace MediaTest
