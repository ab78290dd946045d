// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows console shows the UTF-8 the program writes in its own code page, so the console's
// streams are written as UTF-16 instead: which streams are consoles, and how the UTF-8 becomes UTF-16
// in whole characters. (The tests run with no console: their output goes to pipes.)
#include "platform/console.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>
#include <windows.h>

#include "fixtures.h"
#include "platform/file_io.h"

namespace bw {
namespace {

// What the console was handed, one text for each write.
struct Written {
    std::vector<std::wstring> pieces;
    bool fails = false;

    Utf16ConsoleBuffer::Write Writer() {
        return [this](std::wstring_view text) {
            pieces.emplace_back(text);
            return !fails;
        };
    }
    std::wstring All() const {
        std::wstring all;
        for (const std::wstring& piece : pieces) all += piece;
        return all;
    }
};

TEST(ConsoleOutput, OnWindowsWritesWholeCharactersAsUtf16AtEachFlush) {
    const struct {
        const char* name;
        std::vector<std::string> flushed;     // written, then flushed, one after the other
        std::vector<std::wstring> afterEach;  // all that the console has after each flush
    } cases[] = {
        {"ASCII", {"Wrote 12 map files\n"}, {L"Wrote 12 map files\n"}},
        {"a name", {"Z:\\games\\\xC5\x81\xC3\xB3\x64\xC5\xBA\n"}, {L"Z:\\games\\\u0141\u00F3d\u017A\n"}},
        {"an arrow split between two flushes",
         {"Link a \xE2\x86", "\x94 b"},
         {L"Link a ", L"Link a \u2194 b"}},
        {"four bytes split after the first", {"\xF0", "\x9F\x98\x80!"}, {L"", L"\xD83D\xDE00!"}},
        {"bytes that are not UTF-8", {"a\xFF-\x80."}, {L"a\uFFFD-\uFFFD."}},
    };
    for (const auto& c : cases) {
        Written written;
        Utf16ConsoleBuffer buffer(written.Writer());
        std::ostream stream(&buffer);
        for (std::size_t i = 0; i < c.flushed.size(); ++i) {
            stream << c.flushed[i] << std::flush;
            EXPECT_EQ(written.All(), c.afterEach[i]) << c.name << ", flush " << i + 1;
        }
        EXPECT_TRUE(stream.good()) << c.name;
    }
}

TEST(ConsoleOutput, OnWindowsACharacterLeftUnfinishedIsWrittenAtTheEnd) {
    Written written;
    {
        Utf16ConsoleBuffer buffer(written.Writer());
        std::ostream stream(&buffer);
        stream << "x\xE2\x86" << std::flush;
        EXPECT_EQ(written.All(), L"x");
    }
    const std::wstring all = written.All();
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all.front(), L'x');
    EXPECT_EQ(all.find_first_not_of(L'\uFFFD', 1), std::wstring::npos);
}

// A long text goes in pieces, and none ends inside a character: not even between the two halves of a
// surrogate pair.
TEST(ConsoleOutput, OnWindowsALongTextIsWrittenInPiecesOfWholeCharacters) {
    Written written;
    std::string text = "a";
    std::wstring expected = L"a";
    for (int i = 0; i < 5000; ++i) {
        text += "\xF0\x9F\x98\x80";  // U+1F600
        expected += L"\xD83D\xDE00";
    }
    {
        Utf16ConsoleBuffer buffer(written.Writer());
        std::ostream stream(&buffer);
        stream << text;
    }
    EXPECT_GT(written.pieces.size(), 1u);
    for (const std::wstring& piece : written.pieces) {
        ASSERT_FALSE(piece.empty());
        EXPECT_LE(piece.size(), 4096u);
        EXPECT_FALSE(piece.back() >= 0xD800 && piece.back() <= 0xDBFF) << "a piece ends inside a pair";
    }
    EXPECT_EQ(written.All(), expected);
}

TEST(ConsoleOutput, OnWindowsAFailedWriteMakesTheStreamFail) {
    Written written;
    written.fails = true;
    Utf16ConsoleBuffer buffer(written.Writer());
    std::ostream stream(&buffer);
    stream << "Wrote CC4.EXE" << std::flush;
    EXPECT_TRUE(stream.bad());
}

// Only a console is written as UTF-16: a file or a pipe, where a standard stream may be sent, gets
// the UTF-8 bytes.
TEST(ConsoleOutput, OnWindowsFilesAndPipesAreNoConsoles) {
    const std::string path = JoinPath(test::FreshFolder(), "out.txt");
    HANDLE file = CreateFileW(std::wstring(path.begin(), path.end()).c_str(), GENERIC_WRITE, 0, nullptr,
                              CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(IsConsole(file));
    CloseHandle(file);
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    ASSERT_TRUE(CreatePipe(&read, &write, nullptr, 0));
    EXPECT_FALSE(IsConsole(write));
    EXPECT_FALSE(IsConsole(read));
    CloseHandle(read);
    CloseHandle(write);
}

}  // namespace
}  // namespace bw
