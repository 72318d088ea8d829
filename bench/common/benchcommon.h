#pragma once

// Shared by the benchmarks. Every program takes --quick (or the environment's
// KTVO_BENCH_QUICK=1, which the test command's bench stage sets): its
// shortest setting, one short run of every case. Before timing, each pair's two
// sides are run on the same input and their results compared; a
// disagreement is reported and makes the program's exit code 1, whatever
// the times. Bars are printed with their figure, met or not; they decide no
// exit code.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace KtVoBench {

struct State {
    bool quick = false;
    int disagreements = 0;
};

inline State& state() {
    static State s;
    return s;
}

// Takes --quick out of the arguments (before the benchmark library sees
// them); true when it or the environment asks for the short run. The short
// run also gives every case without a count of its own the least time
// (--benchmark_min_time): one turn of each repetition.
inline bool takeQuickFlag(int& argc, char**& argv) {
    const char* env = std::getenv("KTVO_BENCH_QUICK");
    bool quick = env && std::strcmp(env, "1") == 0;
    static std::vector<char*> args;
    args.assign(argv, argv + argc);
    args.erase(std::remove_if(args.begin() + 1, args.end(),
                              [&quick](char* a) {
                                  const bool flag = std::strcmp(a, "--quick") == 0;
                                  quick = quick || flag;
                                  return flag;
                              }),
               args.end());
    static char shortest[] = "--benchmark_min_time=0.001";
    if (quick) args.push_back(shortest);
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    state().quick = quick;
    return quick;
}

inline bool quick() { return state().quick; }

// For cases registered before main runs: the environment's
// KTVO_BENCH_QUICK=1 (the bench stage sets it) takes their repetitions down
// to one and their sizes to the smallest.
inline bool quickFromEnvironment() {
    const char* env = std::getenv("KTVO_BENCH_QUICK");
    return env && std::strcmp(env, "1") == 0;
}
inline int repetitions(int n) { return quickFromEnvironment() ? 1 : n; }

// The two sides of `what` came to different results.
inline void disagree(const std::string& what) {
    std::fprintf(stderr, "DISAGREE: %s\n", what.c_str());
    std::fflush(stderr);
    ++state().disagreements;
}

inline bool agree(bool same, const std::string& what) {
    if (!same) disagree(what);
    return same;
}

// 1 when any pair disagreed, else 0.
inline int exitCode() {
    if (state().disagreements == 0) return 0;
    std::fprintf(stderr, "%d comparison(s) disagreed\n", state().disagreements);
    return 1;
}

inline std::string loadAverage() {
    std::ifstream f("/proc/loadavg");
    std::string a, b, c;
    if (!(f >> a >> b >> c)) return "unknown";
    return a + " " + b + " " + c;
}

// One bar's line: "bar <= 1.50: met" for a ratio that must stay at or
// below it (ours over the peer's time), or "bar >= 0.60: met" for one that
// must reach it (ours over the peer's rate).
inline bool printBar(const std::string& what, double ratio, double bar, bool atMost) {
    const bool met = atMost ? ratio <= bar : ratio >= bar;
    std::printf("bar: %-52s ratio %.2f (bar %s %.2f: %s)\n", what.c_str(), ratio, atMost ? "<=" : ">=",
                bar, met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

}  // namespace KtVoBench
