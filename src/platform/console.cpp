// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/console.h"

#ifdef _WIN32
// windows.h first: shellapi.h needs its types.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include "platform/text.h"
#else
#include <csignal>
#include <unistd.h>
#endif

namespace bw {

#ifdef _WIN32

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    std::vector<std::string> args;
    int count = 0;
    if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        // The two parsers agree on every command line a shell or CreateProcess makes; should they
        // ever count differently, the C runtime's split is kept.
        if (count == argc) {
            for (int i = 0; i < count; ++i) args.push_back(Utf8OfWide(wide[i]));
        }
        LocalFree(wide);
    }
    if (args.empty()) {
        for (int i = 0; i < argc; ++i) args.push_back(AnsiToUtf8(argv[i]));
    }
    return args;
}

bool StandardInputIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &mode) != 0;
}

void ReportClosedPipesAsWriteErrors() {}

#else

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

void ReportClosedPipesAsWriteErrors() { (void)std::signal(SIGPIPE, SIG_IGN); }

#endif

}  // namespace bw
