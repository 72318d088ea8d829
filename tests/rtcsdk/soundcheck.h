#pragma once

// Reading sound back in tests: the frequency of a tone from its zero
// crossings, and FFmpeg's decoding of a file's audio to mono samples.
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace SoundCheck {

// The tone's frequency from the median spacing of its rising zero crossings
// (gaps of silence do not move it); 0 when there is no tone.
inline double toneHz(const std::vector<int16_t>& pcm, int rate, int threshold = 300) {
    std::vector<double> crossings;
    bool armed = false;
    for (size_t i = 1; i < pcm.size(); ++i) {
        if (pcm[i] < -threshold) armed = true;
        if (armed && pcm[i - 1] < 0 && pcm[i] >= 0) {
            const double frac = double(-pcm[i - 1]) / double(pcm[i] - pcm[i - 1]);
            crossings.push_back(double(i - 1) + frac);
            armed = false;
        }
    }
    if (crossings.size() < 10) return 0;
    std::vector<double> gaps;
    for (size_t i = 1; i < crossings.size(); ++i) gaps.push_back(crossings[i] - crossings[i - 1]);
    std::nth_element(gaps.begin(), gaps.begin() + gaps.size() / 2, gaps.end());
    return rate / gaps[gaps.size() / 2];
}

inline int peak(const std::vector<int16_t>& pcm) {
    int p = 0;
    for (int16_t s : pcm) p = std::max(p, std::abs(int(s)));
    return p;
}

// The first audio stream of a file as mono 16-bit samples at `rate`, through
// the ffmpeg program; empty when it has none.
inline std::vector<int16_t> decodeAudio(const QString& file, int rate) {
    QProcess p;
    p.start("ffmpeg", {"-hide_banner", "-loglevel", "error", "-i", file, "-map", "0:a:0", "-ac",
                       "1", "-ar", QString::number(rate), "-f", "s16le", "-"});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    const QByteArray raw = p.readAllStandardOutput();
    std::vector<int16_t> pcm(size_t(raw.size()) / 2);
    std::memcpy(pcm.data(), raw.constData(), pcm.size() * 2);
    return pcm;
}

}  // namespace SoundCheck
