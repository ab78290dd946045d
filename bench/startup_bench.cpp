// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up of brindlewick with the largest campaign's CC4.EXE given on its command line, from the
// start of the process to the main window painted with its lists filled, against bare Qt programs
// showing a window of the same size: a QMainWindow with a menu bar (the goal), and a plain QWidget
// (for reference). Each is started many times, alternating, on the offscreen platform, and quits
// once its window has been painted. Peak memory is compared over the same runs.
// Usage: startup_bench BRINDLEWICK MINIMAL_WINDOW [--only=TEXT] [--rounds=N]

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "full_campaign.h"
#include "model/table_blocks.h"
#include "paired_runner.h"
#include "platform/file_io.h"
#include "process_run.h"

namespace bw::bench {
namespace {

// The offscreen platform, the quit once painted, and a settings folder of the benchmark's own, so
// that the opened file goes into no user's list of recent files.
std::vector<std::string> Environment() {
    return {"QT_QPA_PLATFORM=offscreen", "BRINDLEWICK_QUIT_WHEN_SHOWN=1",
            "XDG_CONFIG_HOME=" + BenchFolder("config")};
}

long Median(std::vector<long> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// A process run that keeps the peak memory of each run.
Operation Started(std::vector<std::string> args, std::shared_ptr<std::vector<long>> peaks) {
    return [args = std::move(args), peaks, environment = Environment()] {
        long peak = 0;
        if (!RunToExit(args, environment, &peak)) return false;
        peaks->push_back(peak);
        return true;
    };
}

}  // namespace
}  // namespace bw::bench

int main(int argc, char** argv) {
    using namespace bw::bench;
    if (argc < 3) {
        std::fprintf(stderr, "usage: startup_bench BRINDLEWICK MINIMAL_WINDOW [--only=TEXT] [--rounds=N]\n");
        return 64;
    }
    const std::string program = argv[1];
    const std::string minimal = argv[2];
    const std::string exe = bw::JoinPath(FullCampaignFolder(), bw::kExeName);
    auto ours = std::make_shared<std::vector<long>>();
    auto window = std::make_shared<std::vector<long>>();
    auto widget = std::make_shared<std::vector<long>>();
    argv[2] = argv[0];
    const int status = RunComparisons(
        argc - 2, argv + 2,
        {Comparison{"start-up-time", Started({program, exe}, ours), Started({minimal}, window), 1.15},
         Comparison{"start-up-time-against-a-bare-widget", Started({program, exe}, ours),
                    Started({minimal, "--widget"}, widget), kNoGoal}});
    // Memory over the runs against the bare main window.
    const long oursPeak = Median(*ours);
    const long windowPeak = Median(*window);
    const long widgetPeak = Median(*widget);
    if (windowPeak <= 0 || oursPeak <= 0) {
        std::printf("start-up-peak-memory: not measured\n");
        return 1;
    }
    const double ratio = static_cast<double>(oursPeak) / static_cast<double>(windowPeak);
    const bool met = ratio <= 1.15;
    std::printf("start-up-peak-memory: ratio %.2f (goal <= 1.15): ours %ld KiB, baseline %ld KiB, %s\n",
                ratio, oursPeak, windowPeak, met ? "met" : "MISSED");
    if (widgetPeak > 0) std::printf("start-up-peak-memory against a bare widget: %ld KiB\n", widgetPeak);
    return status == 0 && met ? 0 : 1;
}
