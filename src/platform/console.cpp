// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/console.h"

#ifdef _WIN32
// windows.h first: shellapi.h needs its types.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <iostream>
#include <memory>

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

bool IsConsole(void* handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

void ReportSignalledWritesAsWriteErrors() {}

bool StandardInputIsTerminal() { return IsConsole(GetStdHandle(STD_INPUT_HANDLE)); }

namespace {

// The bytes of UTF-8 in one write to the console, well below what any console takes at once.
constexpr std::size_t kPieceBytes = 4096;

// How much of bytes ends with a whole character: all of it, unless its last character still lacks
// bytes. A byte that cannot begin a character is whole as it is (it comes out as U+FFFD).
std::size_t WholeCharacters(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    std::size_t last = bytes.size();
    for (int continuations = 0; continuations < 3 && last > 0 && (byte(last - 1) & 0xC0) == 0x80;
         ++continuations) {
        --last;
    }
    if (last == 0) return bytes.size();
    --last;  // the byte the last character begins with
    const unsigned char first = byte(last);
    const std::size_t length = first >= 0xF0 && first <= 0xF4   ? 4
                               : first >= 0xE0 && first <= 0xEF ? 3
                               : first >= 0xC2 && first <= 0xDF ? 2
                                                                : 1;
    return last + length > bytes.size() ? last : bytes.size();
}

std::wstring Utf16Of(std::string_view utf8) {
    const int size = static_cast<int>(utf8.size());
    const int wide = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), wide);
    return out;
}

// The console streams' buffers, and the ones they stand in for, which are put back at exit (the
// standard streams are flushed once more after every static object of the program is gone).
class ConsoleStreams {
  public:
    ConsoleStreams() {
        Take(std::cout, STD_OUTPUT_HANDLE);
        Take(std::cerr, STD_ERROR_HANDLE);
    }
    ~ConsoleStreams() {
        for (Taken& taken : taken_) {
            taken.stream->flush();
            taken.stream->rdbuf(taken.original);
        }
    }
    ConsoleStreams(const ConsoleStreams&) = delete;
    ConsoleStreams& operator=(const ConsoleStreams&) = delete;

  private:
    struct Taken {
        std::ostream* stream;
        std::streambuf* original;
        std::unique_ptr<Utf16ConsoleBuffer> buffer;
    };

    void Take(std::ostream& stream, DWORD which) {
        HANDLE console = GetStdHandle(which);
        if (!IsConsole(console)) return;
        stream.flush();
        auto buffer = std::make_unique<Utf16ConsoleBuffer>([console](std::wstring_view text) {
            DWORD written = 0;
            return WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr) !=
                       0 &&
                   written == text.size();
        });
        std::streambuf* original = stream.rdbuf(buffer.get());
        taken_.push_back({&stream, original, std::move(buffer)});
    }

    std::vector<Taken> taken_;
};

}  // namespace

Utf16ConsoleBuffer::Utf16ConsoleBuffer(Write write) : write_(std::move(write)) {}

Utf16ConsoleBuffer::~Utf16ConsoleBuffer() { WritePending(true); }

Utf16ConsoleBuffer::int_type Utf16ConsoleBuffer::overflow(int_type c) {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    pending_ += traits_type::to_char_type(c);
    if (pending_.size() >= kPieceBytes && !WritePending(false)) return traits_type::eof();
    return c;
}

std::streamsize Utf16ConsoleBuffer::xsputn(const char* bytes, std::streamsize count) {
    pending_.append(bytes, static_cast<std::size_t>(count));
    if (pending_.size() >= kPieceBytes && !WritePending(false)) return 0;
    return count;
}

int Utf16ConsoleBuffer::sync() { return WritePending(false) ? 0 : -1; }

bool Utf16ConsoleBuffer::WritePending(bool all) {
    std::string_view rest = pending_;
    bool written = true;
    while (!rest.empty() && written) {
        const std::string_view piece = rest.substr(0, kPieceBytes);
        std::size_t whole = WholeCharacters(piece);
        if (whole == 0 && !all) break;  // only the start of a character is left
        if (whole == 0) whole = piece.size();
        written = write_(Utf16Of(piece.substr(0, whole)));
        rest.remove_prefix(whole);
    }
    pending_.erase(0, pending_.size() - rest.size());
    return written;
}

void WriteConsolesInUtf16() { static const ConsoleStreams streams; }

#else

std::vector<std::string> ProgramArguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

bool StandardInputIsTerminal() { return isatty(STDIN_FILENO) == 1; }

void ReportSignalledWritesAsWriteErrors() {
    (void)std::signal(SIGPIPE, SIG_IGN);
    (void)std::signal(SIGXFSZ, SIG_IGN);
}
// A terminal takes the UTF-8 as it is.
void WriteConsolesInUtf16() {}

#endif

}  // namespace bw
