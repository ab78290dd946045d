// SPDX-License-Identifier: GPL-3.0-or-later
// brindlewick-cli as a whole process against a C program making the same system calls: each run of
// `check` on the largest campaign, from the start of the process to its exit, alternating with a run
// of the C program.
// Usage: cli_bench BRINDLEWICK_CLI BARE_CHECK [--only=TEXT] [--rounds=N]

#include <cstdio>
#include <string>

#include "full_campaign.h"
#include "model/table_blocks.h"
#include "paired_runner.h"
#include "platform/file_io.h"
#include "process_run.h"

int main(int argc, char** argv) {
    using namespace bw::bench;
    if (argc < 3) {
        std::fprintf(stderr, "usage: cli_bench BRINDLEWICK_CLI BARE_CHECK [--only=TEXT] [--rounds=N]\n");
        return 64;
    }
    const std::string cli = argv[1];
    const std::string bare = argv[2];
    const std::string game = FullCampaignFolder();
    const std::string exe = bw::JoinPath(game, bw::kExeName);
    argv[2] = argv[0];
    return RunComparisons(argc - 2, argv + 2,
                          {Comparison{"cli-check-process",
                                      [cli, exe] {
                                          return RunToExit({cli, "check", exe});
                                      },
                                      [bare, game] {
                                          return RunToExit({bare, game});
                                      },
                                      1.3}});
}
