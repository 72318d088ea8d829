/*
 * Parses a JSON description of simulated channel users and an optional own microphone level, and
 * keeps the result in one process-wide record behind a mutex. The environment's file is read
 * lazily by the first query, while an explicit load or a reset replaces the whole record at once.
 * Parsing is all or nothing: one bad entry rejects the file, and the record then ends up empty
 * instead of half filled. Levels are computed from the clock on request, so no timer or per-user
 * state is needed.
 */
#include "rtcsdk_demo.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "rtcsdk_runtime.h"

namespace KtRtcInternal {

namespace {

struct DemoRecords {
    std::mutex mutex;
    bool loaded = false;  // the environment's file has been read
    std::vector<DemoUser> users;
    // The own microphone's level ("self"), a user of no uid; unset: none.
    bool hasSelf = false;
    KtRtcTest::RemoteUser self;
};

// What one demo file holds.
struct DemoFile {
    std::vector<DemoUser> users;
    bool hasSelf = false;
    KtRtcTest::RemoteUser self;
};

// Created on first use and never deleted, so threads still running at process exit can lock the
// mutex.
DemoRecords& demo() {
    static DemoRecords* d = new DemoRecords;
    return *d;
}

// An integer member in [low, high], the default when missing; false when
// present and not such a number.
bool readInt(const QJsonObject& o, const char* key, int low, int high, int& value) {
    // A missing key gives Undefined and keeps the default, but an explicit null is a present value
    // and is refused.
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return true;
    if (!v.isDouble()) return false;
    const double d = v.toDouble();
    // 30.0 passes as 30, while 30.5 fails the floor test. The range is checked before the cast,
    // since converting an out-of-range double to int is undefined.
    if (d != std::floor(d) || d < low || d > high) return false;
    value = static_cast<int>(d);
    return true;
}

bool readBool(const QJsonObject& o, const char* key, bool& value) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined()) return true;
    // Only true and false count; the numbers 0 and 1 are refused.
    if (!v.isBool()) return false;
    value = v.toBool();
    return true;
}

// Writes `file` only once everything has passed, so on a fault the caller's object is unchanged
// and `error` holds the reason. An empty "users" array is valid.
bool parse(const QByteArray& text, DemoFile& file, std::string& error) {
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = "not JSON: " + parseError.errorString().toStdString();
        return false;
    }
    const QJsonValue list = doc.object().value(QLatin1String("users"));
    if (!doc.isObject() || !list.isArray()) {
        error = "no \"users\" array";
        return false;
    }
    std::vector<DemoUser> read;
    int index = 0;
    for (const QJsonValue& entry : list.toArray()) {
        const QJsonObject o = entry.toObject();
        DemoUser d;
        // The 32-bit uid as the engine reports it; 0 is the own user.
        double uid = o.value(QLatin1String("uid")).toDouble(-1);
        // A missing or non-numeric uid became -1 above and fails here. The upper bound is the
        // largest 32-bit value, which a double holds exactly.
        bool ok = entry.isObject() && uid >= 1 && uid <= 4294967295.0 && uid == std::floor(uid);
        d.user.uid = ok ? static_cast<uid_t>(uid) : 0;
        ok = ok && readInt(o, "joinAfterMs", 0, 600000, d.joinAfterMs) &&
             readBool(o, "audio", d.user.audio) && readBool(o, "video", d.user.video) &&
             readInt(o, "width", 16, 1920, d.user.width) &&
             readInt(o, "height", 16, 1080, d.user.height) && readInt(o, "fps", 1, 60, d.user.fps) &&
             readInt(o, "level", 0, 255, d.user.audioLevel) &&
             readInt(o, "levelPeriodMs", 0, 600000, d.user.levelPeriodMs);
        // The pattern is drawn on 4:2:0 planes.
        ok = ok && d.user.width % 2 == 0 && d.user.height % 2 == 0;
        // A uid may appear once per file, as removeDemoUsers() finds users by uid alone.
        for (const DemoUser& other : read) ok = ok && other.user.uid != d.user.uid;
        if (!ok) {
            error = "user " + std::to_string(index) + " is not a valid user";
            return false;
        }
        read.push_back(d);
        ++index;
    }
    // The own microphone: optionally {"level", "levelPeriodMs"}.
    DemoFile parsed;
    const QJsonValue self = doc.object().value(QLatin1String("self"));
    if (!self.isUndefined()) {
        const QJsonObject o = self.toObject();
        parsed.hasSelf = self.isObject() && readInt(o, "level", 0, 255, parsed.self.audioLevel) &&
                         readInt(o, "levelPeriodMs", 0, 600000, parsed.self.levelPeriodMs);
        if (!parsed.hasSelf) {
            error = "\"self\" is no level of the own microphone";
            return false;
        }
    }
    parsed.users = std::move(read);
    file = std::move(parsed);
    return true;
}

bool load(const std::string& path, DemoFile& demoFile, std::string& error) {
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        error = "cannot be read";
        return false;
    }
    // A demo file is a few users; anything large is not one.
    if (file.size() > 1024 * 1024) {
        error = "too large";
        return false;
    }
    return parse(file.readAll(), demoFile, error);
}

void keep(DemoRecords& d, DemoFile file) {  // under d.mutex
    d.users = std::move(file.users);
    d.hasSelf = file.hasSelf;
    d.self = file.self;
}

void loadEnvironmentFile(DemoRecords& d) {  // under d.mutex
    // Set before reading, so a missing or broken file is tried and logged once, not on each query.
    // The record is emptied next, which also clears users of an earlier file when the variable is
    // unset.
    d.loaded = true;
    keep(d, DemoFile());
    const char* env = std::getenv("KTVO_RTC_DEMO_FILE");
    if (!env || !*env) return;
    std::string error;
    DemoFile file;
    if (load(env, file, error))
        keep(d, std::move(file));
    else
        std::fprintf(stderr, "rtc engine: demo file %s: %s; no demo users\n", env, error.c_str());
}

}  // namespace

std::vector<DemoUser> demoUsers() {
    DemoRecords& d = demo();
    std::lock_guard<std::mutex> lock(d.mutex);
    if (!d.loaded) loadEnvironmentFile(d);
    return d.users;
}

// The file is read and parsed before the lock is taken, so queries don't wait for the disk.
// `error`, when given, is set to an empty string on success.
bool loadDemoFile(const std::string& path, std::string* error) {
    DemoFile file;
    std::string why;
    const bool ok = load(path, file, why);
    if (!ok) std::fprintf(stderr, "rtc engine: demo file %s: %s; no demo users\n", path.c_str(),
                          why.c_str());
    if (error) *error = why;
    DemoRecords& d = demo();
    std::lock_guard<std::mutex> lock(d.mutex);
    // Keeps a later query from replacing this result with the environment's file, even when the
    // load failed.
    d.loaded = true;
    keep(d, ok ? std::move(file) : DemoFile());
    return ok;
}

// Reads the variable and its file anew each time, even if they were loaded before.
void resetDemoUsers() {
    DemoRecords& d = demo();
    std::lock_guard<std::mutex> lock(d.mutex);
    loadEnvironmentFile(d);
}

void removeDemoUsers() {
    // Works on a copy, so the record's mutex is already free when replaceRemoteUsers() runs.
    const std::vector<DemoUser> demo = demoUsers();
    if (demo.empty()) return;
    replaceRemoteUsers([&](std::vector<KtRtcTest::RemoteUser>& users) {
        for (const DemoUser& d : demo)
            users.erase(std::remove_if(users.begin(), users.end(),
                                       [&](const KtRtcTest::RemoteUser& u) {
                                           // Matches by uid only, so a remote user added another
                                           // way under the same uid is removed too.
                                           return u.uid == d.user.uid;
                                       }),
                        users.end());
    });
}

bool demoOwnLevel(Clock::time_point now, int& level) {
    DemoRecords& d = demo();
    std::lock_guard<std::mutex> lock(d.mutex);
    if (!d.loaded) loadEnvironmentFile(d);
    if (!d.hasSelf) return false;
    // Runs under d.mutex, which is fine as remoteLevel() takes no lock. Without an own level,
    // `level` stays untouched.
    level = remoteLevel(d.self, now);
    return true;
}

int remoteLevel(const KtRtcTest::RemoteUser& user, Clock::time_point now) {
    const int level = std::min(255, std::max(0, user.audioLevel));
    if (user.levelPeriodMs <= 0) return level;
    // Set by the first call that has a period and shared by all users, so equal periods sway in
    // step.
    static const Clock::time_point epoch = Clock::now();
    const double t =
        std::chrono::duration<double, std::milli>(now - epoch).count() / user.levelPeriodMs;
    // Maps the sine from -1..1 to 0..1. With level 200 and period 1000, the result is 100 at 0 ms,
    // 200 at 250 ms and 0 at 750 ms.
    const double sway = 0.5 + 0.5 * std::sin(2.0 * M_PI * t);
    return static_cast<int>(std::lround(level * sway));
}

}  // namespace KtRtcInternal
