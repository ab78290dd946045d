// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a command-line program needs from the system: its arguments in the program's encoding,
// whether a person is at the other end of standard input, and write errors it can report.

#include <string>
#include <vector>

#ifdef _WIN32
#include <functional>
#include <streambuf>
#include <string_view>
#endif

namespace bw {

// The program's arguments as UTF-8, argv[0] first. On Windows the C runtime's argv is in the ANSI
// code page, which loses every character outside it; the arguments are taken from the command line
// as the system holds it (UTF-16) instead.
std::vector<std::string> ProgramArguments(int argc, char** argv);

// Whether standard input is an interactive terminal. On Windows that is a console: the C runtime's
// isatty also says yes for the NUL device and any other character device.
bool StandardInputIsTerminal();

// Lets a write into a pipe whose reader has gone (EPIPE), or one that would take a file past the
// limit of file sizes (`ulimit -f`, EFBIG), fail as any failed write does, so that the program can say
// so, remove its temporary file and end with its own status: on POSIX the system's default is to end
// the process at once by signal (SIGPIPE, SIGXFSZ), silently. Windows has no such signals.
void ReportSignalledWritesAsWriteErrors();

// From here on, standard output and standard error write to a console as UTF-16: the program writes
// UTF-8 to std::cout and std::cerr, which a Windows console would show in its code page (437 or 850:
// "↔" as three other characters). A file or a pipe goes on getting the UTF-8 bytes. Nothing to do
// elsewhere. Called once, at the start of main; the streams are put back at exit.
void WriteConsolesInUtf16();

#ifdef _WIN32
// Whether the handle is a console's (one that GetConsoleMode takes).
bool IsConsole(void* handle);

// The stream buffer of a console stream: it gathers the UTF-8 written to it and hands it to write as
// UTF-16, in pieces that each end with a whole character. A character whose last bytes are still to
// come waits for them, and each byte that is not UTF-8 comes out as U+FFFD. A flush writes every whole
// character; the destructor writes the rest. A failed write makes the stream fail.
class Utf16ConsoleBuffer : public std::streambuf {
  public:
    using Write = std::function<bool(std::wstring_view)>;
    explicit Utf16ConsoleBuffer(Write write);
    ~Utf16ConsoleBuffer() override;
    Utf16ConsoleBuffer(const Utf16ConsoleBuffer&) = delete;
    Utf16ConsoleBuffer& operator=(const Utf16ConsoleBuffer&) = delete;

  protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

  private:
    // Writes what is pending: its whole characters, or with all every byte.
    bool WritePending(bool all);

    std::string pending_;
    Write write_;
};
#endif

}  // namespace bw
