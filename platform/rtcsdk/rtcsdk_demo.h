#pragma once

// The demo's remote users: read from the JSON file named by
// $KTVO_RTC_DEMO_FILE (or given by a test), they join the channel a while
// after the own join, publishing the test pattern and a swaying level. The
// file may also give the own microphone's level.
#include <string>
#include <vector>

#include "rtcsdk_runtime.h"
#include "rtcsdk_testcontrol.h"

namespace KtRtcInternal {

struct DemoUser {
    KtRtcTest::RemoteUser user;
    int joinAfterMs = 0;
};

// The users of the current demo file; empty without one.
std::vector<DemoUser> demoUsers();
// Reads a demo file; on a fault logs it, keeps no users and returns false.
bool loadDemoFile(const std::string& path, std::string* error = nullptr);
// Back to the file of the environment (or none).
void resetDemoUsers();

// Takes the demo users out of the remote users (they are in the channel only
// from their join time on).
void removeDemoUsers();

// The own microphone's level at a moment when the demo file gives one.
bool demoOwnLevel(Clock::time_point now, int& level);

// The audio level of a remote user at a moment: its level, or with a period
// a sine between 0 and its level.
int remoteLevel(const KtRtcTest::RemoteUser& user, Clock::time_point now);

}  // namespace KtRtcInternal
