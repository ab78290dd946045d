// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A console reporter that also collects the median of every benchmark and, at the end, prints one
// line per comparison: "<name>: ratio <x.xx> (goal <= <y.yy>)", ours over the baseline measured
// side by side in the same run.

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

namespace bw::bench {

struct Comparison {
    std::string name;
    std::string ours;      // benchmark name
    std::string baseline;  // benchmark name
    double goal;
};

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}  // no colours: the output is read and logged
    void ReportRuns(const std::vector<Run>& runs) override;
    // Prints the ratio lines; gives false when a comparison misses its goal or was not measured.
    bool PrintRatios(const std::vector<Comparison>& comparisons) const;

  private:
    std::map<std::string, double> medians_;  // benchmark name -> median real time
};

// Runs every registered benchmark with repetitions, then prints the comparisons. Exit status 0 when
// every goal is met, 1 otherwise.
int RunComparisons(int argc, char** argv, const std::vector<Comparison>& comparisons);

}  // namespace bw::bench
