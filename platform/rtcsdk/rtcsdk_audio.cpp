// Volume indication, the mixed audio frames, file mixing and sound effects.
#include <algorithm>
#include <cmath>

#include "rtcsdk_demo.h"
#include "rtcsdk_engine.h"
#include "rtcsdk_machineaudio.h"
#include "rtcsdk_mediafile.h"

using namespace agora::rtc;
using AudioObserver = agora::media::IAudioFrameObserver;

namespace KtRtcInternal {

namespace {

std::chrono::milliseconds ms(int64_t v) {
    return std::chrono::milliseconds(v);
}

// A call on an initialised engine, run under its lock.
template <class F>
int locked(EngineCore& c, const char* name, std::vector<std::string> a, F&& f) {
    if (name) c.record(name, std::move(a));
    std::lock_guard<std::mutex> lock(c.m);
    if (!c.usable()) return -KT_ERR_NOT_INITIALIZED;
    return f();
}

}  // namespace

int EngineCore::ownLevel() const {
    const bool capturing =
        recordingTest || echoTest || (connected() && role == CLIENT_ROLE_BROADCASTER);
    if (!capturing) return 0;
    int level = knobs().localAudioLevel;
    // The demo's own microphone, unless a test has set a level.
    int demoLevel = 0;
    if (level <= 0 && demoOwnLevel(Clock::now(), demoLevel)) level = demoLevel;
    level = std::min(255, std::max(0, level));
    Machine& machine = Machine::instance();
    std::lock_guard<std::mutex> lock(machine.mutex);
    const DeviceList& microphone = machine.list(KtRtcTest::DeviceKind::Recording);
    if (microphone.mute) return 0;
    // The device volume and the recording signal volume scale what is captured.
    const double scaled = level * (microphone.volume / 255.0) * (recordingSignal / 100.0);
    return std::min(255, static_cast<int>(std::lround(scaled)));
}

void EngineCore::refreshVolumeTimer() {
    int period = 0;
    if (recordingTest)
        period = recordingTestInterval;
    else if (volumeInterval > 0 && (connected() || echoTest))
        period = volumeInterval;
    if (period == volumePeriod) return;
    volumePeriod = period;
    const uint64_t gen = ++volumeGen;
    if (period <= 0) return;
    const Clock::time_point due = Clock::now() + ms(period);
    postTask([this, gen, due] { volumeTick(gen, due); }, due);
}

void EngineCore::volumeTick(uint64_t gen, Clock::time_point due) {
    std::lock_guard<std::mutex> lock(m);
    if (gen != volumeGen || volumePeriod <= 0) return;
    // A silent recording test stands for a microphone that never answers.
    const bool ownReport =
        (recordingTest && !knobs().silentRecordingTest) || echoTest || connected();
    if (ownReport) {
        // The own report: one entry, uid 0.
        const AudioVolumeInfo own{0, static_cast<unsigned>(ownReportLevel()), 0};
        postEvent([own](IRtcEngineEventHandler& h) {
            h.onAudioVolumeIndication(&own, 1, static_cast<int>(own.volume));
        });
    }
    if (connected() && volumeInterval > 0) {
        // The remote report: every user whose audio is received.
        std::vector<AudioVolumeInfo> speakers;
        int total = 0;
        for (const auto& u : remoteUsers()) {
            const auto r = reception.find(u.uid);
            if (r == reception.end() || !r->second.audio) continue;
            const unsigned volume = static_cast<unsigned>(remoteLevel(u, due));
            speakers.push_back({u.uid, volume, 0});
            total = std::max(total, static_cast<int>(volume));
        }
        if (!speakers.empty())
            postEvent([speakers, total](IRtcEngineEventHandler& h) {
                h.onAudioVolumeIndication(speakers.data(), static_cast<unsigned>(speakers.size()),
                                          total);
            });
    }
    const Clock::time_point next = due + ms(volumePeriod);
    postTask([this, gen, next] { volumeTick(gen, next); }, next);
}

void EngineCore::refreshMixedAudio() {
    const bool want = connected() && mixedRate > 0 && mixedSamples > 0;
    if (want == mixedRunning) return;
    mixedRunning = want;
    const uint64_t gen = ++mixedGen;
    if (!want) return;
    const Clock::time_point start = Clock::now();
    const Clock::time_point due =
        start + std::chrono::microseconds(int64_t(mixedSamples) * 1000000 / mixedRate);
    audio->post([this, gen, start] { mixedAudioTick(gen, start, 0); }, due);
}

// Frame `index` is due once its samples have passed since `start`, so the
// frame clock keeps the sample rate without drift.
void EngineCore::mixedAudioTick(uint64_t gen, Clock::time_point start, uint64_t index) {
    int rate, samples, level;
    MicrophoneFeed* mic;  // retired onto this thread, so alive through this frame
    {
        std::lock_guard<std::mutex> lock(m);
        if (gen != mixedGen || !mixedRunning) return;
        rate = mixedRate;
        samples = mixedSamples;
        level = ownLevel();
        mic = microphone.get();
        const Clock::time_point next =
            start + std::chrono::microseconds(int64_t(index + 2) * samples * 1000000 / rate);
        audio->post([this, gen, start, index] { mixedAudioTick(gen, start, index + 1); }, next);
    }
    std::vector<int16_t> pcm(static_cast<size_t>(samples));
    const uint64_t first = index * static_cast<uint64_t>(samples);
    if (mic && mic->rate() == rate) {
        // The own microphone is the channel's sound here: no transport brings others.
        mic->read(pcm.data(), samples);
    } else if (!mic) {
        // A quiet tone as loud as the stand-in voice stands in for the channel's sound.
        const double amplitude = level * 64.0;
        for (int i = 0; i < samples; ++i)
            pcm[i] = static_cast<int16_t>(amplitude *
                                          std::sin(2.0 * M_PI * 440.0 * double(first + i) / rate));
    }
    AudioObserver::AudioFrame frame;
    frame.type = AudioObserver::FRAME_TYPE_PCM16;
    frame.samples = samples;
    frame.bytesPerSample = 2;
    frame.channels = 1;
    frame.samplesPerSec = rate;
    frame.buffer = pcm.data();
    frame.renderTimeMs = static_cast<int64_t>(first * 1000 / rate);
    audioObserver.call([&](AudioObserver& o) { o.onMixedAudioFrame(frame); });
}

// ---- File mixing ---------------------------------------------------------------------

void EngineCore::setMixingState(int state, int error) {
    mixing.state = state;
    postEvent(
        [state, error](IRtcEngineEventHandler& h) { h.onAudioMixingStateChanged(state, error); });
}

int EngineCore::mixingPosition(Clock::time_point now) const {
    if (mixing.state == AUDIO_MIXING_STATE_PAUSED) return mixing.basePos;
    if (mixing.state != AUDIO_MIXING_STATE_PLAYING) return 0;
    const int64_t pos =
        mixing.basePos +
        std::chrono::duration_cast<std::chrono::milliseconds>(now - mixing.baseTime).count();
    return static_cast<int>(std::min<int64_t>(mixing.durationMs, std::max<int64_t>(0, pos)));
}

void EngineCore::scheduleMixingEnd() {
    const uint64_t gen = ++mixing.gen;
    const Clock::time_point end = mixing.baseTime + ms(mixing.durationMs - mixing.basePos);
    postTask([this, gen] { mixingEndCheck(gen); }, end);
}

void EngineCore::mixingEndCheck(uint64_t gen) {
    std::lock_guard<std::mutex> lock(m);
    if (gen != mixing.gen || mixing.state != AUDIO_MIXING_STATE_PLAYING) return;
    if (mixing.cyclesLeft == -1 || mixing.cyclesLeft > 1) {
        if (mixing.cyclesLeft > 1) --mixing.cyclesLeft;
        mixing.baseTime += ms(mixing.durationMs - mixing.basePos);
        mixing.basePos = 0;
        scheduleMixingEnd();
        return;
    }
    setMixingState(AUDIO_MIXING_STATE_STOPPED);
}

int EngineCore::startAudioMixing(const char* filePath, bool loopback, bool replace, int cycle,
                                 int startPos) {
    record("startAudioMixing", args(filePath, loopback, replace, cycle, startPos));
    {
        std::lock_guard<std::mutex> lock(m);
        if (!usable()) return -KT_ERR_NOT_INITIALIZED;
    }
    if (!filePath || !*filePath || cycle == 0 || cycle < -1 || startPos < 0)
        return -KT_ERR_INVALID_ARGUMENT;
    const MediaProbe probe = probeMediaFile(filePath);
    std::lock_guard<std::mutex> lock(m);
    if (!usable()) return -KT_ERR_NOT_INITIALIZED;
    const int playout = mixing.playoutVolume, publish = mixing.publishVolume;
    const uint64_t gen = mixing.gen + 1;  // the earlier run's timers end
    mixing = MixingRun();
    mixing.gen = gen;
    mixing.playoutVolume = playout;
    mixing.publishVolume = publish;
    mixing.file = filePath;
    if (!probe.ok) {
        log("audio mixing: " + probe.error);
        setMixingState(AUDIO_MIXING_STATE_FAILED, KT_AUDIO_MIXING_ERROR_CAN_NOT_OPEN);
        return 0;
    }
    mixing.durationMs = probe.durationMs;
    mixing.cyclesLeft = cycle;
    mixing.basePos = std::min(startPos, probe.durationMs);
    mixing.baseTime = Clock::now();
    setMixingState(AUDIO_MIXING_STATE_PLAYING);
    scheduleMixingEnd();
    return 0;
}

int EngineCore::stopAudioMixing() {
    return locked(*this, "stopAudioMixing", {}, [&] {
        if (mixing.state != AUDIO_MIXING_STATE_PLAYING && mixing.state != AUDIO_MIXING_STATE_PAUSED)
            return 0;
        ++mixing.gen;
        setMixingState(AUDIO_MIXING_STATE_STOPPED);
        return 0;
    });
}

int EngineCore::pauseAudioMixing() {
    return locked(*this, "pauseAudioMixing", {}, [&] {
        if (mixing.state == AUDIO_MIXING_STATE_PAUSED) return 0;
        if (mixing.state != AUDIO_MIXING_STATE_PLAYING) return -KT_ERR_NOT_PLAYING;
        mixing.basePos = mixingPosition(Clock::now());
        ++mixing.gen;
        setMixingState(AUDIO_MIXING_STATE_PAUSED);
        return 0;
    });
}

int EngineCore::resumeAudioMixing() {
    return locked(*this, "resumeAudioMixing", {}, [&] {
        if (mixing.state == AUDIO_MIXING_STATE_PLAYING) return 0;
        if (mixing.state != AUDIO_MIXING_STATE_PAUSED) return -KT_ERR_NOT_PLAYING;
        mixing.baseTime = Clock::now();
        setMixingState(AUDIO_MIXING_STATE_PLAYING);
        scheduleMixingEnd();
        return 0;
    });
}

int EngineCore::setAudioMixingPosition(int pos) {
    return locked(*this, "setAudioMixingPosition", args(pos), [&] {
        if (mixing.state != AUDIO_MIXING_STATE_PLAYING && mixing.state != AUDIO_MIXING_STATE_PAUSED)
            return -KT_ERR_NOT_PLAYING;
        if (pos < 0 || pos > mixing.durationMs) return -KT_ERR_INVALID_ARGUMENT;
        mixing.basePos = pos;
        mixing.baseTime = Clock::now();
        if (mixing.state == AUDIO_MIXING_STATE_PLAYING) scheduleMixingEnd();
        return 0;
    });
}

int EngineCore::mixingVolume(bool publish, int volume) {
    const char* name =
        publish ? "adjustAudioMixingPublishVolume" : "adjustAudioMixingPlayoutVolume";
    return locked(*this, name, args(volume), [&] {
        if (volume < 0 || volume > 100) return -KT_ERR_INVALID_ARGUMENT;
        (publish ? mixing.publishVolume : mixing.playoutVolume) = volume;
        return 0;
    });
}

// Queries answer 0 while no file is mixed: there is no duration or position.
int EngineCore::mixingQuery(const char* name) {
    return locked(*this, name, {}, [&] {
        const std::string q = name;
        if (q == "getAudioMixingPlayoutVolume") return mixing.playoutVolume;
        if (q == "getAudioMixingPublishVolume") return mixing.publishVolume;
        const bool running =
            mixing.state == AUDIO_MIXING_STATE_PLAYING || mixing.state == AUDIO_MIXING_STATE_PAUSED;
        if (q == "getAudioMixingDuration") return running ? mixing.durationMs : 0;
        return mixingPosition(Clock::now());
    });
}

// ---- Effects and signal volumes ------------------------------------------------------

int EngineCore::playEffect(int soundId, const char* filePath, int loopCount, double pitch,
                           double pan, int gain, bool publish, int startPos) {
    record("playEffect", args(soundId, filePath, loopCount, pitch, pan, gain, publish, startPos));
    {
        std::lock_guard<std::mutex> lock(m);
        if (!usable()) return -KT_ERR_NOT_INITIALIZED;
    }
    if (!filePath || !*filePath || loopCount < -1 || pitch < 0.5 || pitch > 2.0 || pan < -1.0 ||
        pan > 1.0 || gain < 0 || gain > 100 || startPos < 0)
        return -KT_ERR_INVALID_ARGUMENT;
    const MediaProbe probe = probeMediaFile(filePath);
    if (!probe.ok) {
        log("sound effect: " + probe.error);
        return -KT_ERR_FILE_OPEN;
    }
    std::lock_guard<std::mutex> lock(m);
    if (!usable()) return -KT_ERR_NOT_INITIALIZED;
    const uint64_t gen = ++effectGen;
    effects[soundId] = Effect{filePath, gen};
    playEffectSound(soundId, gen, filePath, loopCount, gain);
    if (loopCount >= 0) {
        // The effect ends by itself after its plays.
        const int64_t playMs =
            int64_t(probe.durationMs) * (loopCount + 1) - std::min(startPos, probe.durationMs);
        postTask(
            [this, soundId, gen] {
                std::lock_guard<std::mutex> lock(m);
                const auto it = effects.find(soundId);
                if (it != effects.end() && it->second.gen == gen) effects.erase(it);
                pruneEffectSounds();
            },
            Clock::now() + ms(std::max<int64_t>(0, playMs)));
    }
    return 0;
}

int EngineCore::stopEffect(int soundId) {
    return locked(*this, "stopEffect", args(soundId),
                  [&] {
                      const bool found = effects.erase(soundId) != 0;
                      pruneEffectSounds();
                      return found ? 0 : -KT_ERR_NOT_FOUND;
                  });
}

int EngineCore::stopAllEffects() {
    return locked(*this, "stopAllEffects", {}, [&] {
        effects.clear();
        pruneEffectSounds();
        return 0;
    });
}

int EngineCore::signalVolume(bool recording, int volume) {
    return locked(*this, nullptr, {}, [&] {
        if (volume < 0 || volume > 400) return -KT_ERR_INVALID_ARGUMENT;
        (recording ? recordingSignal : playbackSignal) = volume;
        return 0;
    });
}

int EngineCore::setMuteAllRemoteAudio(bool mute) {
    return locked(*this, "muteAllRemoteAudioStreams", args(mute), [&] {
        muteAllRemoteAudio = mute;
        refresh(mute ? Why::LocalMute : Why::LocalUnmute);
        return 0;
    });
}

}  // namespace KtRtcInternal
