// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmarks' runner: both sides timed in alternation, and a run that fails whenever a goal is
// missed or a comparison was not measured, so that `make bench` cannot pass by mistake.

#include "paired_runner.h"

#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace bw::bench {
namespace {

TEST(PairedRunner, TimesTheTwoSidesInAlternatingBatches) {
    std::string calls;
    // Each call lasts long enough for any clock to see it: a batch that took no time at all has no
    // ratio, and a coarse clock (Wine's, under load) would make the comparison unmeasured.
    const auto call = [&](char side) {
        calls += side;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        return true;
    };
    const Comparison comparison{"order", [&] { return call('A'); }, [&] { return call('B'); }, 1e9, 0, 2};
    const Outcome outcome = Measure(comparison, Settings{3, 0});
    EXPECT_TRUE(outcome.measured);
    EXPECT_EQ(calls, "AABBAABBAABBAABB") << "a round not counted, then three timed rounds";
}

struct RunCase {
    const char* name;
    Comparison comparison;
    int status;
    const char* verdict;  // how the comparison's line ends
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class ARun : public ::testing::TestWithParam<RunCase> {};

TEST_P(ARun, PassesOnlyWhenEveryGoalIsMet) {
    const RunCase& c = GetParam();
    char program[] = "bench";
    char rounds[] = "--rounds=3";
    char* argv[] = {program, rounds};
    testing::internal::CaptureStdout();
    const int status = RunComparisons(2, argv, {c.comparison});
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(printed.substr(0, c.comparison.name.size() + 1), c.comparison.name + ":") << printed;
    EXPECT_NE(printed.find(c.verdict), std::string::npos) << printed;
}

const auto kWork = [] { return true; };
const auto kFailure = [] { return false; };

INSTANTIATE_TEST_SUITE_P(
    Goals, ARun,
    ::testing::Values(
        RunCase{"a goal that any ratio meets", {"generous", kWork, kWork, 1e9}, 0, ", met\n"},
        RunCase{"an impossible goal", {"impossible", kWork, kWork, 0.0}, 1, ", MISSED\n"},
        RunCase{"a time limit that nothing meets", {"too-slow", kWork, kWork, 1e9, 1e-300}, 1, ", MISSED\n"},
        RunCase{"our side failing", {"ours-failed", kFailure, kWork, 1e9}, 1, ": not measured\n"},
        RunCase{"the baseline failing", {"baseline-failed", kWork, kFailure, 1e9}, 1, ": not measured\n"},
        RunCase{"a side missing", {"missing", kWork, nullptr, 1e9}, 1, ": not measured\n"}));

TEST(PairedRunner, AFilterThatMatchesNothingIsAFailureNotAPass) {
    char program[] = "bench";
    char only[] = "--only=no-such-comparison";
    char* argv[] = {program, only};
    testing::internal::CaptureStdout();
    EXPECT_EQ(RunComparisons(2, argv, {Comparison{"scan", kWork, kWork, 1e9}}), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "no-such-comparison: not measured\n");
}

TEST(PairedRunner, AReportLineGivesTheRatioTheGoalAndBothMedians) {
    Outcome outcome{"open-and-scan", true, 1.5e-3, 1e-3, 1.3, 4e-3, 1.5};
    EXPECT_EQ(ReportLine(outcome),
              "open-and-scan: ratio 1.50 (goal <= 1.30, ours < 4 ms): ours 1.5 ms, baseline 1 ms, MISSED");
    outcome.goal = 1.5;
    EXPECT_EQ(ReportLine(outcome).substr(ReportLine(outcome).size() - 5), ", met");
    outcome.goal = kNoGoal;
    outcome.oursBelow = 0;
    outcome.ratio = 40;
    EXPECT_EQ(ReportLine(outcome),
              "open-and-scan: ratio 40.00 (for reference): ours 1.5 ms, baseline 1 ms, met");
}

}  // namespace
}  // namespace bw::bench
