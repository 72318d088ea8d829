// The machine's own devices: the private PulseAudio server's sine source and
// null sink (suites named *Pulse* run against it), FFmpeg inputs as cameras,
// and the V4L2 listing of a folder of nodes.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <atomic>
#include <cstring>

#include "rtcsdk_sound.h"
#include "rtctest.h"
#include "soundcheck.h"

using namespace RtcTest;
using namespace agora::rtc;
using KtRtcTest::DeviceKind;

namespace {

constexpr int kSineHz = 440;

// Reads a collection into a list and releases it, so the caller must not use it again. A null
// collection gives an empty list. Entries whose getDevice fails are left out, so positions in the
// result need not match the collection's indexes. Device takes the id first, while getDevice fills
// the name first.
std::vector<KtRtcTest::Device> listed(IAudioDeviceCollection* c) {
    std::vector<KtRtcTest::Device> out;
    for (int i = 0; c && i < c->getCount(); ++i) {
        char name[MAX_DEVICE_ID_LENGTH], id[MAX_DEVICE_ID_LENGTH];
        if (c->getDevice(i, name, id) == 0) out.push_back({id, name, "", ""});
    }
    if (c) c->release();
    return out;
}

// With an empty name the id alone decides, so a missing name argument means that any name will do.
bool hasDevice(const std::vector<KtRtcTest::Device>& l, const std::string& id,
               const std::string& name = std::string()) {
    return std::any_of(l.begin(), l.end(), [&](const KtRtcTest::Device& d) {
        return d.id == id && (name.empty() || d.name == name);
    });
}

// Returns the tool's exit code, or -1 when it could not be started or did not finish within ten
// seconds; `out` is untouched in that case. The output is trimmed so that an index printed by
// load-module can be passed straight back to unload-module.
int pactl(const QStringList& args, QString* out = nullptr) {
    QProcess p;
    p.start("pactl", args);
    if (!p.waitForFinished(10000)) return -1;
    if (out) *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    return p.exitCode();
}

// The newest own levels reported, after `from` calls.
std::vector<unsigned> ownLevels(const RecordingHandler& h, size_t from) {
    std::vector<unsigned> levels;
    const auto calls = h.calls("onAudioVolumeIndication");
    // `from` counts all volume reports, not just the own ones. A report is taken as the own level
    // when it has exactly one speaker and that speaker's uid is 0; others are passed over. If
    // `from` is past the end, the result is empty.
    for (size_t i = from; i < calls.size(); ++i)
        if (calls[i].speakers.size() == 1 && calls[i].speakers[0].uid == 0)
            levels.push_back(calls[i].speakers[0].volume);
    return levels;
}

class EnginePulse : public EngineTest {
protected:
    void SetUp() override {
        // A skip here keeps the test body from running, but GoogleTest still calls TearDown.
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
            GTEST_SKIP() << "no PULSE_SERVER: runs under CTest's private PulseAudio server";
        EngineTest::SetUp();
        initialize();
        ASSERT_TRUE(devices.queryInterface(engine, AGORA_IID_AUDIO_DEVICE_MANAGER));
    }
    void TearDown() override {
        // The same condition as in SetUp: after a skip the base was never set up, so it must not
        // be torn down either.
        if (qEnvironmentVariableIsEmpty("PULSE_SERVER")) return;
        devices.reset();
        EngineTest::TearDown();
    }
    // Waits until `n` own reports after `from` all satisfy `ok`.
    bool levelsSettle(size_t from, const std::function<bool(unsigned)>& ok, int n = 4) {
        // Only the last n own levels count, so older values that arrived before a change took
        // effect do no harm. With n = 4 and a test for more than 40, the levels 0, 0, 55, 60, 58,
        // 61 pass, while 55, 60, 58, 0 do not. The size is checked first because end() - n would
        // otherwise point before the start.
        return waitFor(
            [&] {
                const auto l = ownLevels(handler, from);
                return l.size() >= size_t(n) &&
                       std::all_of(l.end() - n, l.end(), [&](unsigned v) { return ok(v); });
            },
            10000);
    }
    AutoPtr<IAudioDeviceManager> devices;
};

TEST_F(EnginePulse, ListsTheServersDevicesWithTheirNamesAndDefaults) {
    EXPECT_EQ(KtRtcTest::deviceSource(DeviceKind::Recording), "pulse");
    EXPECT_EQ(KtRtcTest::deviceSource(DeviceKind::Playback), "pulse");
    const auto microphones = listed(devices->enumerateRecordingDevices());
    const auto speakers = listed(devices->enumeratePlaybackDevices());
    EXPECT_TRUE(hasDevice(microphones, "ktvo_sine", "Sine source at 440 Hz"));
    // A sink's monitor is no microphone.
    EXPECT_FALSE(hasDevice(microphones, "ktvo_null.monitor"));
    EXPECT_FALSE(hasDevice(microphones, "recording-1"));
    EXPECT_TRUE(hasDevice(speakers, "ktvo_null", "KtVo-Null-Output"));
    char id[MAX_DEVICE_ID_LENGTH], name[MAX_DEVICE_ID_LENGTH];
    ASSERT_EQ(devices->getRecordingDeviceInfo(id, name), 0);
    EXPECT_STREQ(id, "ktvo_sine");
    EXPECT_STREQ(name, "Sine source at 440 Hz");
    ASSERT_EQ(devices->getPlaybackDevice(id), 0);
    EXPECT_STREQ(id, "ktvo_null");
    // Volumes are the server's: set through the engine, read by the server.
    ASSERT_EQ(devices->setPlaybackDeviceVolume(128), 0);
    QString info;
    // 128 of 255 is 50.2 percent, which the server prints as 50%. The engine must still read back
    // exactly 128, so the conversion to the server's scale and back may not lose a step.
    ASSERT_EQ(pactl({"get-sink-volume", "ktvo_null"}, &info), 0);
    EXPECT_TRUE(info.contains("50%")) << info.toStdString();
    int volume = 0;
    ASSERT_EQ(devices->getPlaybackDeviceVolume(&volume), 0);
    EXPECT_EQ(volume, 128);
    // The volume lives in the server and not in the engine, so it is put back to full and does not
    // stay at half after this test.
    ASSERT_EQ(devices->setPlaybackDeviceVolume(255), 0);
}

TEST_F(EnginePulse, MicrophoneLevelFollowsTheSineAndIsSilentWhenMuted) {
    // Full volume first, so that the sine is loud enough for the threshold of 40 whatever the
    // server's volume was before.
    ASSERT_EQ(devices->setRecordingDeviceVolume(255), 0);
    ASSERT_EQ(devices->startRecordingDeviceTest(50), 0);
    size_t from = 0;
    EXPECT_TRUE(levelsSettle(from, [](unsigned v) { return v > 40; }));
    // Muted at the server: the level drops to silence.
    from = handler.count("onAudioVolumeIndication");
    // The report count was taken before muting, so the loud reports already received can't count
    // towards the silence. A few loud ones may still follow; levelsSettle looks past them.
    ASSERT_EQ(devices->setRecordingDeviceMute(true), 0);
    EXPECT_TRUE(levelsSettle(from, [](unsigned v) { return v == 0; }));
    bool mute = false;
    ASSERT_EQ(devices->getRecordingDeviceMute(&mute), 0);
    EXPECT_TRUE(mute);
    from = handler.count("onAudioVolumeIndication");
    // This also leaves the server's source unmuted, as the mute would otherwise stay there after
    // the test.
    ASSERT_EQ(devices->setRecordingDeviceMute(false), 0);
    EXPECT_TRUE(levelsSettle(from, [](unsigned v) { return v > 40; }));
    ASSERT_EQ(devices->stopRecordingDeviceTest(), 0);
    EXPECT_EQ(handler.count("onError"), 0u);
}

TEST_F(EnginePulse, MixedAudioCarriesTheMicrophonesSine) {
    // Guards `heard`, which the audio callback fills while the test thread reads its size.
    std::mutex m;
    std::vector<int16_t> heard;
    // A local struct can't use the function's variables directly, so the work is handed to it as a
    // function that captures them.
    struct Observer : RecordingAudioObserver {
        std::function<void(const AudioFrame&)> take;
        bool onMixedAudioFrame(AudioFrame& f) override {
            take(f);
            return true;
        }
    } mixed;
    mixed.take = [&](const AudioFrame& f) {
        std::lock_guard<std::mutex> lock(m);
        const auto* s = static_cast<const int16_t*>(f.buffer);
        // The samples are copied during the callback, so nothing depends on the frame's buffer
        // afterwards.
        heard.insert(heard.end(), s, s + f.samples);
    };
    ASSERT_EQ(mediaEngine()->registerAudioFrameObserver(&mixed), 0);
    ASSERT_EQ(engine->setClientRole(CLIENT_ROLE_BROADCASTER), 0);
    ASSERT_EQ(engine->setMixedAudioFrameParameters(44100, 1024), 0);
    joinAndWait();
    ASSERT_TRUE(waitFor([&] {
        // The lock lasts for one look only. Holding it across the wait would block the callback
        // that has to fill the vector.
        std::lock_guard<std::mutex> lock(m);
        // 88200 samples are two seconds at 44100 Hz.
        return heard.size() > 44100 * 2;
    }, 15000));
    // The observer and the vector live on this function's stack, so the engine must let go of the
    // observer before they disappear.
    ASSERT_EQ(mediaEngine()->registerAudioFrameObserver(nullptr), 0);
    std::lock_guard<std::mutex> lock(m);
    // The first half second holds the stream's start.
    const std::vector<int16_t> tail(heard.begin() + 22050, heard.end());
    // Two percent of 440 Hz is 8.8 Hz, so 431.2 to 448.8 Hz passes. Without the first 22050
    // samples, more than one and a half seconds remain to measure.
    EXPECT_NEAR(SoundCheck::toneHz(tail, 44100), kSineHz, kSineHz * 0.02);
}

TEST_F(EnginePulse, SpeakerTestPlaysOnTheChosenSink) {
    const std::string file = makeAudio("tone.wav", 1.0);
    ASSERT_FALSE(file.empty());
    std::string why;
    // A connection to the server apart from the engine's own. It records the sink's monitor, so
    // the test judges what really reached the sink and not what the engine reports.
    auto sound = KtSound::openPulse(&why);
    ASSERT_TRUE(sound) << why;
    std::mutex m;
    std::vector<int16_t> monitor;
    auto stream = sound->capture(
        "ktvo_null.monitor", 48000, 1,
        [&](const int16_t* s, int n) {
            std::lock_guard<std::mutex> lock(m);
            monitor.insert(monitor.end(), s, s + n);
        },
        nullptr, &why);
    ASSERT_TRUE(stream) << why;
    // Copies a stretch of the recording under the lock and cuts it to what is there: with 96000
    // samples recorded, heard(90000, 48000) gives the last 6000. Limiting `from` first keeps the
    // subtraction from wrapping around.
    const auto heard = [&](size_t from, size_t n) {
        std::lock_guard<std::mutex> lock(m);
        from = std::min(from, monitor.size());
        n = std::min(n, monitor.size() - from);
        return std::vector<int16_t>(monitor.begin() + from, monitor.begin() + from + n);
    };
    const auto size = [&] {
        std::lock_guard<std::mutex> lock(m);
        return monitor.size();
    };
    // 4800 samples are a tenth of a second at 48000 Hz. This stretch must be silent, so that the
    // tone found later can be put down to the device test.
    ASSERT_TRUE(waitFor([&] { return size() > 4800; }));
    EXPECT_LT(SoundCheck::peak(heard(0, size())), 100) << "the sink was not silent before";

    ASSERT_EQ(devices->startPlaybackDeviceTest(file.c_str()), 0);
    // The file (440 Hz, a second) plays in a loop: two seconds of it.
    const size_t start = size();
    ASSERT_TRUE(waitFor([&] { return size() > start + 48000 * 2; }, 15000));
    // Skips a tenth of a second for playback to get going, then takes one second. This ends at
    // start + 52800, well inside the 96000 samples waited for.
    const std::vector<int16_t> played = heard(start + 4800, 48000);
    EXPECT_GT(SoundCheck::peak(played), 1500);
    EXPECT_NEAR(SoundCheck::toneHz(played, 48000), kSineHz, kSineHz * 0.02);

    ASSERT_EQ(devices->stopPlaybackDeviceTest(), 0);
    const size_t stopped = size();
    ASSERT_TRUE(waitFor([&] { return size() > stopped + 48000; }));
    // Only the second half of the second after the stop is judged, so sound still buffered has
    // half a second to run out.
    EXPECT_LT(SoundCheck::peak(heard(stopped + 24000, 24000)), 100) << "still playing after stop";
    EXPECT_EQ(handler.count("onError"), 0u);
}

TEST_F(EnginePulse, DevicesThatComeAndGoRaiseDeviceEvents) {
    QString module;
    // The tool prints the new module's index, which is kept because unloading it below needs it.
    ASSERT_EQ(pactl({"load-module", "module-null-sink", "sink_name=ktvo_plugged"}, &module), 0);
    EXPECT_TRUE(waitFor([&] {
        for (const Call& c : handler.calls("onAudioDeviceStateChanged"))
            if (c.text == "ktvo_plugged" && c.ints == std::vector<long long>{AUDIO_PLAYOUT_DEVICE,
                                                                             KT_MEDIA_DEVICE_STATE_ACTIVE})
                return true;
        return false;
    }, 10000));
    // A new collection is fetched for each look, so the list reflects the device's arrival and,
    // further down, its removal.
    EXPECT_TRUE(hasDevice(listed(devices->enumeratePlaybackDevices()), "ktvo_plugged"));
    // The new sink is made the current speaker so that unloading it also tests the fallback to the
    // default.
    ASSERT_EQ(devices->setPlaybackDevice("ktvo_plugged"), 0);
    ASSERT_EQ(pactl({"unload-module", module}), 0);
    EXPECT_TRUE(waitFor([&] {
        // ints[1] is the new state. The earlier ACTIVE event for the same id is still among the
        // calls, so the id alone would not be enough.
        for (const Call& c : handler.calls("onAudioDeviceStateChanged"))
            if (c.text == "ktvo_plugged" && c.ints[1] == KT_MEDIA_DEVICE_STATE_UNPLUGGED) return true;
        return false;
    }, 10000));
    EXPECT_FALSE(hasDevice(listed(devices->enumeratePlaybackDevices()), "ktvo_plugged"));
    // The current speaker went with it: the system's default again.
    char id[MAX_DEVICE_ID_LENGTH];
    ASSERT_EQ(devices->getPlaybackDevice(id), 0);
    EXPECT_STREQ(id, "ktvo_null");
}

TEST_F(EnginePulse, AMicrophoneThatCannotBeOpenedGivesTheDeviceErrorOnce) {
    // Listed, but the server has no such source.
    KtRtcTest::addDevice(DeviceKind::Recording, {"ktvo_vanished", "Vanished", "", ""});
    // The choice succeeds because the device is listed; the fault shows up only when the
    // microphone is opened after joining.
    ASSERT_EQ(devices->setRecordingDevice("ktvo_vanished"), 0);
    ASSERT_EQ(engine->setClientRole(CLIENT_ROLE_BROADCASTER), 0);
    joinAndWait();
    ASSERT_TRUE(handler.waitFor("onError", 1, 10000));
    const Call error = handler.calls("onError").front();
    EXPECT_EQ(error.ints[0], KT_ERR_START_RECORDING);
    EXPECT_NE(error.text.find("ktvo_vanished"), std::string::npos) << error.text;
    // The state change is a separate callback and may come after the error, so it is waited for on
    // its own.
    EXPECT_TRUE(waitFor([&] {
        for (const Call& c : handler.calls("onLocalAudioStateChanged"))
            if (c.ints[0] == LOCAL_AUDIO_STREAM_STATE_FAILED) return true;
        return false;
    }));
    // Not opened again and again while nothing changes.
    ASSERT_EQ(engine->setClientRole(CLIENT_ROLE_BROADCASTER), 0);
    // Gives another attempt, set off by the repeated role call, time to raise a second error
    // before the count is checked.
    std::this_thread::sleep_for(std::chrono::milliseconds(scaled(300)));
    EXPECT_EQ(handler.count("onError"), 1u);
}

TEST_F(EnginePulse, ASpeakerThatCannotBeOpenedGivesTheDeviceError) {
    const std::string file = makeAudio("short.wav", 0.2);
    ASSERT_FALSE(file.empty());
    // As with the microphone, the speaker is only added to the list, so it can be chosen although
    // the server has no such sink.
    KtRtcTest::addDevice(DeviceKind::Playback, {"ktvo_nosink", "Gone Speakers", "", ""});
    ASSERT_EQ(devices->setPlaybackDevice("ktvo_nosink"), 0);
    // The test itself starts; the device's fault comes as the engine's error.
    ASSERT_EQ(devices->startPlaybackDeviceTest(file.c_str()), 0);
    ASSERT_TRUE(handler.waitFor("onError", 1, 10000));
    const Call error = handler.calls("onError").front();
    EXPECT_EQ(error.ints[0], KT_ERR_START_PLAYOUT);
    EXPECT_NE(error.text.find("ktvo_nosink"), std::string::npos) << error.text;
    // Stopping must succeed even though the speaker was never opened: the test counts as started
    // all the same.
    ASSERT_EQ(devices->stopPlaybackDeviceTest(), 0);
}

// ---- Cameras ------------------------------------------------------------------------

const char* const kCameraIni = R"([video]
cam-lavfi = Test Source
cam-broken = Broken Source
cam-gone = Unplugged Camera
[input]
cam-lavfi = lavfi testsrc2=size=320x240:rate=15,drawbox=x=0:y=0:w=160:h=240:color=0x20C040:t=fill
cam-broken = lavfi nosuchfilter=1
cam-gone = v4l2 /nonexistent/video9
[playback]
spk = Speakers
[recording]
mic = Microphone
)";

// Works with three cameras from the file: one FFmpeg source that works, one that names an unknown
// filter and one whose device node does not exist. The base's engine and video observer do the
// rest.
class EngineCamera : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        const std::string ini = writeFile("cameras.ini", kCameraIni);
        // Set before initialize, so that the engine starts with the cameras of the file.
        KtRtcTest::changeKnobs([&ini](KtRtcTest::Knobs& k) { k.deviceFile = ini; });
        initialize();
        ASSERT_TRUE(cameras.queryInterface(engine, AGORA_IID_VIDEO_DEVICE_MANAGER));
        VideoEncoderConfiguration config;
        // Differs from the input's 320x240, so frames of this size prove that the pictures were
        // scaled. Both sizes are 4:3, so the box still covers exactly the left half.
        config.dimensions = {200, 150};
        config.frameRate = 15;
        ASSERT_EQ(engine->setVideoEncoderConfiguration(config), 0);
        ASSERT_EQ(engine->enableVideo(), 0);
    }
    void TearDown() override {
        cameras.reset();
        EngineTest::TearDown();
    }
    AutoPtr<IVideoDeviceManager> cameras;
};

TEST_F(EngineCamera, AnFfmpegInputFeedsTheCapturedFramesAtTheAskedSize) {
    // The video callback writes the copied picture while the test thread may read it, so both
    // sides take this lock.
    std::mutex m;
    std::vector<uint8_t> luma;
    int width = 0, height = 0;
    video.edit = [&](VideoFrame& f) {
        std::lock_guard<std::mutex> lock(m);
        width = f.width;
        height = f.height;
        // Copies the whole luma plane, stride times height, because the frame's buffer is not
        // relied on after the callback.
        luma.assign(static_cast<uint8_t*>(f.yBuffer),
                    static_cast<uint8_t*>(f.yBuffer) + size_t(f.yStride) * f.height);
    };
    ASSERT_EQ(cameras->setDevice("cam-lavfi"), 0);
    ASSERT_EQ(cameras->startDeviceTest(nullptr), 0);
    ASSERT_TRUE(handler.waitFor("onFirstLocalVideoFrame", 1, 10000));
    ASSERT_TRUE(waitFor([&] { return video.frames(true).size() >= 5; }, 10000));
    const FrameCall last = video.frames(true).back();
    EXPECT_EQ(last.width, 200);
    EXPECT_EQ(last.height, 150);
    // UINT32_MAX stands for a picture in which the built-in test pattern was not found, so it
    // shows that the frame came from the input.
    EXPECT_EQ(last.pattern, UINT32_MAX) << "the test pattern, not the input's pictures";
    // The device test is still running, so the callback may replace the picture at any moment; the
    // lock holds it still for the checks below.
    std::lock_guard<std::mutex> lock(m);
    ASSERT_EQ(width, 200);
    // The box fills the left half: the luma of that green (0x20C040), about 128.
    const int left = luma[size_t(75) * 200 + 40];
    // The sample is at row 75, column 40: half way down and inside the box, which ends at column
    // 100 after scaling. Red 32, green 192 and blue 64 give a weighted sum of about 130, or about
    // 127 in the limited video range. The tolerance of 20 allows for scaling and coding
    // differences.
    EXPECT_NEAR(left, 128, 20);
    EXPECT_EQ(handler.count("onError"), 0u);
}

TEST_F(EngineCamera, ACameraThatCannotBeOpenedGivesTheErrorTheBridgeShows) {
    // Pairs each camera with the reason expected in its state event. The engine's error code is
    // the same for both, so only this reason tells a failing input from a missing device.
    struct Row {
        const char* device;
        int error;
    } rows[] = {
        {"cam-broken", KT_LOCAL_STREAM_ERROR_CAPTURE},
        {"cam-gone", KT_LOCAL_STREAM_ERROR_NO_DEVICE},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.device);
        // Drops the previous row's calls; otherwise front() and the counts below could be answered
        // by the camera before.
        handler.clear();
        ASSERT_EQ(cameras->setDevice(row.device), 0);
        ASSERT_EQ(cameras->startDeviceTest(nullptr), 0);
        ASSERT_TRUE(handler.waitFor("onError", 1, 10000));
        EXPECT_EQ(handler.calls("onError").front().ints[0], KT_ERR_START_CAMERA);
        // The state must be FAILED together with this row's reason. It is polled because it need
        // not arrive at the same time as the error.
        EXPECT_TRUE(waitFor([&] {
            for (const Call& c : handler.calls("onLocalVideoStateChanged"))
                if (c.ints == std::vector<long long>{LOCAL_VIDEO_STREAM_STATE_FAILED, row.error})
                    return true;
            return false;
        }));
        EXPECT_FALSE(KtRtcTest::state().capturing);
        EXPECT_EQ(handler.count("onFirstLocalVideoFrame"), 0u);
        // Needed although nothing was captured: a device test that is still on makes the next
        // start be refused.
        ASSERT_EQ(cameras->stopDeviceTest(), 0);
    }
    // Another camera chosen: capture starts again.
    handler.clear();
    // Two failures in a row must not block the engine from opening a camera that works.
    ASSERT_EQ(cameras->setDevice("cam-lavfi"), 0);
    ASSERT_EQ(cameras->startDeviceTest(nullptr), 0);
    EXPECT_TRUE(handler.waitFor("onFirstLocalVideoFrame", 1, 10000));
}

// The V4L2 listing of a folder: a node the real probe asks, and others a fake
// probe answers for (no camera on the test machine); every node left out is
// named with its reason.
class CameraFolder : public ::testing::Test {
protected:
    // The reset clears settings left by earlier tests, as this fixture has no engine set-up to do
    // it.
    void SetUp() override {
        KtRtcTest::reset();
        ASSERT_TRUE(dir.isValid());
    }
    // The probe and the folder are set outside the fixture object, so they are put back here and
    // do not reach the next test.
    void TearDown() override {
        KtRtcTest::setCameraProbe(nullptr);
        KtRtcTest::setCameraFolder(std::string());
        KtRtcTest::reset();
    }
    // Returns false when the system refuses to make the node, which normally takes root rights;
    // the tests then skip.
    bool node(const QString& name) {
        // A character node like /dev/null's: opens, but is no camera.
        return ::mknod(dir.filePath(name).toLocal8Bit().constData(), S_IFCHR | 0666,
                       makedev(1, 3)) == 0;
    }
    // Decides by the last six characters of the path. A path ending in video2 is a camera, and one
    // ending in video3 opens but captures nothing. video10 ends in "ideo10" and so falls through
    // to the last answer. The size check comes first because size() - 6 would wrap around on a
    // shorter path.
    static KtRtcTest::CameraProbeResult fake(const std::string& path) {
        if (path.size() > 6 && path.compare(path.size() - 6, 6, "video2") == 0)
            return {true, true, "Fake USB Camera", ""};
        if (path.size() > 6 && path.compare(path.size() - 6, 6, "video3") == 0)
            return {true, false, "Fake USB Camera", "captures no video (a metadata or output node)"};
        return KtRtcTest::CameraProbeResult{false, false, "", "not a V4L2 device: fake"};
    }
    QTemporaryDir dir;
};

TEST_F(CameraFolder, ListsCaptureNodesAndNamesEveryNodeLeftOut) {
    std::vector<std::string> skipped;
    // No folder, or no nodes: no camera, and the reason for the first.
    EXPECT_TRUE(KtRtcTest::listCameras(dir.filePath("none").toStdString(), &skipped).empty());
    ASSERT_EQ(skipped.size(), 1u);
    // The list is emptied before each new call, so that the counts cover that call alone.
    skipped.clear();
    EXPECT_TRUE(KtRtcTest::listCameras(dir.path().toStdString(), &skipped).empty());
    EXPECT_TRUE(skipped.empty());

    // A plain file with a video node's name, to be left out before any probe is asked.
    QFile plain(dir.filePath("video0"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    QFile other(dir.filePath("media0"));  // not a video node: not looked at
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    // The checks above need no special rights and have run by now; only the rest is skipped.
    if (!node("video1")) GTEST_SKIP() << "cannot make device nodes here (not root)";
    const std::vector<KtRtcTest::Device> real = KtRtcTest::listCameras(dir.path().toStdString(), &skipped);
    EXPECT_TRUE(real.empty());
    // Three entries exist but two are reported: media0 does not have the name of a video node, so
    // it is not even mentioned as left out.
    ASSERT_EQ(skipped.size(), 2u);
    EXPECT_NE(skipped[0].find("video0: not a device node"), std::string::npos) << skipped[0];
    EXPECT_NE(skipped[1].find("video1: not a V4L2 device"), std::string::npos) << skipped[1];

    ASSERT_TRUE(node("video2"));
    ASSERT_TRUE(node("video3"));
    ASSERT_TRUE(node("video10"));
    // Replaced only now, because the checks above needed the real probe's answer for video1.
    KtRtcTest::setCameraProbe(&fake);
    skipped.clear();
    const auto cameras = KtRtcTest::listCameras(dir.path().toStdString(), &skipped);
    ASSERT_EQ(cameras.size(), 1u);
    const std::string path = dir.filePath("video2").toStdString();
    EXPECT_EQ(cameras[0].id, path);
    EXPECT_EQ(cameras[0].name, "Fake USB Camera");
    EXPECT_EQ(cameras[0].format, "v4l2");
    EXPECT_EQ(cameras[0].address, path);
    // The order follows the number and not the text: sorted as plain strings, video10 would come
    // before video3.
    ASSERT_EQ(skipped.size(), 4u);  // video0, video1, video3, video10 in that order
    EXPECT_NE(skipped[2].find("video3: captures no video"), std::string::npos) << skipped[2];
    EXPECT_NE(skipped[3].find("video10"), std::string::npos) << skipped[3];
}

TEST_F(CameraFolder, TheEngineListsTheFoldersCamerasAndFollowsThem) {
    if (!node("video2")) GTEST_SKIP() << "cannot make device nodes here (not root)";
    KtRtcTest::setCameraProbe(&fake);
    // Probe and folder are set before the engine is created, so it finds the camera from the
    // start.
    KtRtcTest::setCameraFolder(dir.path().toStdString());
    EXPECT_EQ(KtRtcTest::deviceSource(DeviceKind::Video), "v4l2");
    const std::string path = dir.filePath("video2").toStdString();
    ASSERT_EQ(KtRtcTest::devices(DeviceKind::Video).size(), 1u);
    EXPECT_EQ(KtRtcTest::deviceState(DeviceKind::Video).current, path);

    // This fixture is not built on EngineTest, so the test makes its own engine and must release
    // it at the end.
    IRtcEngine* engine = createAgoraRtcEngine();
    RecordingHandler handler;
    RtcEngineContext context;
    context.eventHandler = &handler;
    context.appId = "0123456789abcdef0123456789abcdef";
    ASSERT_EQ(engine->initialize(context), 0);
    // Added before video2 is removed, so any event for it would be among the calls by the time of
    // the last check.
    ASSERT_TRUE(node("video3"));  // a node the probe says captures nothing: no event
    // Removes the only camera; the event must carry the node's full path, which serves as its id.
    QFile::remove(QString::fromStdString(path));
    EXPECT_TRUE(waitFor([&] {
        for (const Call& c : handler.calls("onVideoDeviceStateChanged"))
            if (c.text == path && c.ints[1] == KT_MEDIA_DEVICE_STATE_UNPLUGGED) return true;
        return false;
    }));
    // None left: the stand-in camera.
    EXPECT_EQ(KtRtcTest::deviceSource(DeviceKind::Video), "stand-in");
    // The same path again, so the returning camera has its old id and must become the current one
    // without being chosen.
    ASSERT_TRUE(node("video2"));
    EXPECT_TRUE(waitFor([&] {
        for (const Call& c : handler.calls("onVideoDeviceStateChanged"))
            if (c.text == path && c.ints[1] == KT_MEDIA_DEVICE_STATE_ACTIVE) return true;
        return false;
    }));
    EXPECT_EQ(KtRtcTest::deviceState(DeviceKind::Video).current, path);
    // Checked last, after the folder has been seen to change twice, so an event for video3 would
    // have had time to appear.
    for (const Call& c : handler.calls("onVideoDeviceStateChanged"))
        EXPECT_EQ(c.text.find("video3"), std::string::npos);
    // A synchronous release, so no callback can reach the handler, which lives on this function's
    // stack, after it is gone.
    engine->release(true);
}

}  // namespace
