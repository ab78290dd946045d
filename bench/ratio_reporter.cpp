// SPDX-License-Identifier: GPL-3.0-or-later
#include "ratio_reporter.h"

#include <cstdio>

namespace bw::bench {

// Picks the medians out of the results as the benchmark library reports them, and judges the
// comparisons once all benchmarks have run. RunComparisons turns on repetitions, without which
// there would be no median to collect, and calls PrintRatios only after the run. Medians are kept
// by function name alone, so variants that differ only in their arguments share one entry and the
// last one stays.
void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    for (const Run& run : runs) {
        if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
            medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }
    ConsoleReporter::ReportRuns(runs);
}

bool RatioReporter::PrintRatios(const std::vector<Comparison>& comparisons) const {
    bool allMet = true;
    for (const Comparison& c : comparisons) {
        const auto ours = medians_.find(c.ours);
        const auto base = medians_.find(c.baseline);
        if (ours == medians_.end() || base == medians_.end() || base->second <= 0) {
            std::printf("%s: not measured\n", c.name.c_str());
            allMet = false;
            continue;
        }
        // Adjusted times are in each benchmark's own time unit, so both sides must use the same
        // unit.
        const double ratio = ours->second / base->second;
        std::printf("%s: ratio %.2f (goal <= %.2f)\n", c.name.c_str(), ratio, c.goal);
        allMet = allMet && ratio <= c.goal;
    }
    return allMet;
}

int RunComparisons(int argc, char** argv, const std::vector<Comparison>& comparisons) {
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=9";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    // The list holds pointers into these two strings, so they must outlive its use. Coming last,
    // they win over the same flags given by the caller.
    args.push_back(repetitions.data());
    args.push_back(aggregates.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::fflush(stdout);
    const bool met = reporter.PrintRatios(comparisons);
    benchmark::Shutdown();
    return met ? 0 : 1;
}

}  // namespace bw::bench
