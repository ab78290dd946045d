// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of the brindlewick program against a bare Qt program showing an empty window of the same
// size: each is started many times, alternating, on the offscreen platform, and quits once its window
// has been shown and painted. Prints the medians of wall time and peak memory and their ratios.
// Usage: startup_bench BRINDLEWICK MINIMAL [RUNS]

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Sample {
    double seconds;
    long peakKiB;
};

Sample RunOnce(const char* program) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        setenv("BRINDLEWICK_QUIT_WHEN_SHOWN", "1", 1);
        std::freopen("/dev/null", "w", stderr);
        execl(program, program, static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s failed (status %d)\n", program, status);
        std::exit(2);
    }
    return Sample{seconds, usage.ru_maxrss};
}

template <typename T>
T Median(std::vector<T> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_bench BRINDLEWICK MINIMAL [RUNS]\n");
        return 64;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 31;
    std::vector<double> oursTime, baseTime;
    std::vector<long> oursMemory, baseMemory;
    RunOnce(argv[1]);  // warm the file cache for both
    RunOnce(argv[2]);
    for (int i = 0; i < runs; ++i) {
        const Sample ours = RunOnce(argv[1]);
        const Sample base = RunOnce(argv[2]);
        oursTime.push_back(ours.seconds);
        baseTime.push_back(base.seconds);
        oursMemory.push_back(ours.peakKiB);
        baseMemory.push_back(base.peakKiB);
    }
    const double timeRatio = Median(oursTime) / Median(baseTime);
    const double memoryRatio =
        static_cast<double>(Median(oursMemory)) / static_cast<double>(Median(baseMemory));
    std::printf("start-up: brindlewick %.1f ms, bare Qt window %.1f ms (median of %d)\n",
                Median(oursTime) * 1e3, Median(baseTime) * 1e3, runs);
    std::printf("peak memory: brindlewick %ld KiB, bare Qt window %ld KiB\n", Median(oursMemory),
                Median(baseMemory));
    std::printf("start-up-time: ratio %.2f (goal <= 1.15)\n", timeRatio);
    std::printf("start-up-peak-memory: ratio %.2f (goal <= 1.15)\n", memoryRatio);
    return timeRatio <= 1.15 && memoryRatio <= 1.15 ? 0 : 1;
}
