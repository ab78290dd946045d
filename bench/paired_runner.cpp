// SPDX-License-Identifier: GPL-3.0-or-later
#include "paired_runner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bw::bench {

namespace {

using Clock = std::chrono::steady_clock;

// Sorts its own copy, so the caller's list keeps its order. An even count averages the two middle
// values: {4, 1, 3, 2} gives 2.5. The list must not be empty; Measure ensures that by refusing
// fewer than one round.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Seconds per operation over one batch, or a negative number when an operation failed. A set-up
// runs before each operation, untimed.
double TimeBatch(const Operation& operation, int batch, const std::function<void()>& setUp = {}) {
    // With a set-up the clock is read around each operation, so the cost of reading it falls into
    // every sample. Without one, a single pair of readings covers the whole batch and that cost is
    // spread over it.
    if (setUp) {
        Clock::duration spent{};
        for (int i = 0; i < batch; ++i) {
            setUp();
            const Clock::time_point start = Clock::now();
            if (!operation()) return -1;
            spent += Clock::now() - start;
        }
        return std::chrono::duration<double>(spent).count() / batch;
    }
    const Clock::time_point start = Clock::now();
    for (int i = 0; i < batch; ++i) {
        if (!operation()) return -1;
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / batch;
}

// Gives 0 when either trial operation fails, which Measure takes as not measured.
int BatchFor(const Comparison& comparison, const Settings& settings) {
    if (comparison.batch > 0) return comparison.batch;
    // The slower side sets the size, so that neither side's batch is shorter than wanted.
    const double ours = TimeBatch(comparison.ours, 1, comparison.oursSetUp);
    const double baseline = TimeBatch(comparison.baseline, 1, comparison.baselineSetUp);
    if (ours < 0 || baseline < 0) return 0;
    // The floor of 1e-9 keeps the division below from dividing by zero when the clock saw no time
    // pass.
    const double slowest = std::max({ours, baseline, 1e-9});
    // With batchSeconds 0.01, an operation of 0.004 s gives 2.5, cut to 2, and one of 0.03 s gives
    // 0, raised to 1. The cast comes before the clamp, so the quotient itself has to fit an int.
    return std::clamp(static_cast<int>(settings.batchSeconds / slowest), 1, 1000000);
}

}  // namespace

Outcome Measure(const Comparison& comparison, const Settings& settings) {
    // Starts as not measured, so each early return below hands back an outcome whose Met() is
    // false. The values follow the order of Outcome's fields.
    Outcome outcome{comparison.name, false, 0, 0, comparison.goal, comparison.oursBelow, 0};
    if (!comparison.ours || !comparison.baseline || settings.rounds < 1) return outcome;
    // Has to come before BatchFor, whose trial run already calls both operations.
    if (comparison.prepare && !comparison.prepare()) return outcome;
    const int batch = BatchFor(comparison, settings);
    if (batch < 1) return outcome;
    std::vector<double> ours, baseline, ratios;
    // A first round of each warms caches and is not counted.
    for (int round = -1; round < settings.rounds; ++round) {
        const double a = TimeBatch(comparison.ours, batch, comparison.oursSetUp);
        const double b = TimeBatch(comparison.baseline, batch, comparison.baselineSetUp);
        if (a < 0 || b < 0) return outcome;
        // The warm-up round can still end the measurement by failing, but its times are dropped
        // before a ratio is taken.
        if (round < 0) continue;
        if (b <= 0) return outcome;
        ours.push_back(a);
        baseline.push_back(b);
        ratios.push_back(a / b);
    }
    outcome.ours = Median(ours);
    outcome.baseline = Median(baseline);
    // This is the median of the per-round ratios, not the ratio of the two medians. Rounds of 2,
    // 6, 4 against 1, 3, 4 give ratios 2, 2, 1 and so 2, while the medians 4 and 3 would give
    // 1.33.
    outcome.ratio = Median(ratios);
    outcome.measured = true;
    return outcome;
}

namespace {

// A duration with a unit that keeps three or four figures.
std::string Duration(double seconds) {
    char text[32];
    if (seconds >= 1e-3) {
        std::snprintf(text, sizeof text, "%.3g ms", seconds * 1e3);
    } else {
        std::snprintf(text, sizeof text, "%.3g us", seconds * 1e6);
    }
    return text;
}

}  // namespace

std::string ReportLine(const Outcome& o) {
    if (!o.measured) return o.name + ": not measured";
    char goal[32];
    std::snprintf(goal, sizeof goal, "goal <= %.2f", o.goal);
    // kNoGoal written out is far longer than the buffer; snprintf cuts it short and the text is
    // not used in that case.
    std::string goals = o.goal >= kNoGoal ? "for reference" : goal;
    if (o.oursBelow > 0) goals += ", ours < " + Duration(o.oursBelow);
    char ratio[32];
    std::snprintf(ratio, sizeof ratio, "%.2f", o.Ratio());
    return o.name + ": ratio " + ratio + " (" + goals + "): ours " + Duration(o.ours) + ", baseline " +
           Duration(o.baseline) + ", " + (o.Met() ? "met" : "MISSED");
}

int RunComparisons(int argc, char** argv, const std::vector<Comparison>& comparisons) {
    Settings settings;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--only=", 7) == 0) {
            only = argv[i] + 7;
        } else if (std::strncmp(argv[i], "--rounds=", 9) == 0) {
            // Text that is not a number becomes 0, which Measure refuses, so the comparisons are
            // reported as not measured and the exit status is 1.
            settings.rounds = std::atoi(argv[i] + 9);
        } else {
            std::fprintf(stderr, "unknown argument %s (--only=TEXT, --rounds=N)\n", argv[i]);
            return 64;
        }
    }
    bool allMet = true;
    int measured = 0;
    for (const Comparison& comparison : comparisons) {
        // An empty text is found at position 0 of any name, so without --only nothing is skipped.
        if (comparison.name.find(only) == std::string::npos) continue;
        ++measured;
        const Outcome outcome = Measure(comparison, settings);
        std::printf("%s\n", ReportLine(outcome).c_str());
        // Shows each line as soon as its comparison is done, even when the output goes to a pipe
        // or a file.
        std::fflush(stdout);
        allMet = outcome.Met() && allMet;
    }
    // Counts comparisons that were selected, whether or not they gave a result. A --only text that
    // matches no name therefore fails instead of passing with nothing run.
    if (measured == 0) {
        std::fprintf(stdout, "%s: not measured\n", only.c_str());
        return 1;
    }
    return allMet ? 0 : 1;
}

}  // namespace bw::bench
