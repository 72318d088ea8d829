#pragma once

// Shared pieces of the player tests: a recorder of a back end's signals (they
// come from the SDK's threads) and the journal as text.
#include "cbasemediaplayer.h"
#include "mediatest.h"
#include "records/coursewarerecords.h"
#include "records/studyroomrecords.h"

#include <QString>

#include <string>
#include <vector>

namespace PlayersTest {

// Every signal of a back end, kept with its values, from any thread.
class SignalRecorder : public MediaTest::Recorder {
public:
    explicit SignalRecorder(CBaseMediaPlayer* player);
    ~SignalRecorder();  // disconnects, so the player may outlive it

private:
    std::vector<QMetaObject::Connection> m_connections;
};

// "name(args)" of every call into the players since the journal was cleared.
std::vector<std::string> calls();
// Those whose text starts with `prefix`.
std::vector<std::string> calls(const std::string& prefix);

// Resets the stand-in, the server switches, the product name and the
// virtual-machine answer; every fixture's TearDown calls it.
void resetAll();

// Delivers posted events, deferred deletes included.
void drain();

// The lesson video of the sync requests, on the generated MP4.
MediaInfo video(const QString& id = QStringLiteral("11"));
// One micro-lecture list entry on the generated MP4.
StartStudyMicroUserVideo entry(const char* id, bool completed, int viewTime = 0);

}  // namespace PlayersTest
