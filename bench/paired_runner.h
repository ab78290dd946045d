// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Side-by-side measurement: each comparison times our operation (A) and its baseline (B) in
// alternation, A B A B ..., so that whatever else the machine does falls on both sides alike, and
// compares the medians. Every comparison has a goal; a goal missed, or a side that failed or was not
// measured, makes the run fail.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace bw::bench {

// One operation; false when it failed (the comparison is then not measured).
using Operation = std::function<bool()>;

// The goal of a comparison that is reported for reference and cannot fail.
inline constexpr double kNoGoal = 1e300;

struct Comparison {
    Comparison(std::string name_, Operation ours_, Operation baseline_, double goal_, double oursBelow_ = 0,
               int batch_ = 0)
        : name(std::move(name_)),
          ours(std::move(ours_)),
          baseline(std::move(baseline_)),
          goal(goal_),
          oursBelow(oursBelow_),
          batch(batch_) {}

    std::string name;
    Operation ours;
    Operation baseline;
    double goal = 1.0;       // ours over baseline must be at most this; kNoGoal: reported only
    double oursBelow = 0.0;  // when above 0: ours must also take less than this many seconds
    // How many times one timed batch runs the operation; 0 lets the runner choose from a trial run,
    // so that a batch lasts about batchSeconds.
    int batch = 0;
    // Run once before the comparison is timed (files to make, say); false: not measured.
    std::function<bool()> prepare;
    // Run before each operation of a side, outside the time (putting a value into a field before the
    // commit that is timed, say).
    std::function<void()> oursSetUp;
    std::function<void()> baselineSetUp;
};

struct Settings {
    int rounds = 31;             // timed batches of each side
    double batchSeconds = 0.01;  // wanted length of one batch when the runner chooses its size
};

struct Outcome {
    std::string name;
    bool measured = false;
    double ours = 0;      // median seconds per operation
    double baseline = 0;  // median seconds per operation
    double goal = 0;
    double oursBelow = 0;
    // The median over the rounds of ours over the baseline in the same round: two batches run one
    // after the other share what else the machine was doing, so their ratio varies less than either.
    double ratio = 0;

    double Ratio() const { return ratio; }
    bool Met() const { return measured && Ratio() <= goal && (oursBelow <= 0 || ours < oursBelow); }
};

Outcome Measure(const Comparison& comparison, const Settings& settings);

// The report of one outcome: "<name>: ratio <r> (goal <= <g>): ours <t>, baseline <t>, met" (or
// MISSED), or "<name>: not measured".
std::string ReportLine(const Outcome& outcome);

// Measures every comparison whose name contains the --only=TEXT argument (all without it), prints
// the report and gives the exit status: 0 when every goal was met, 1 otherwise. --rounds=N changes
// the rounds.
int RunComparisons(int argc, char** argv, const std::vector<Comparison>& comparisons);

}  // namespace bw::bench
