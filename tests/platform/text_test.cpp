// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace bw {
namespace {

#ifndef _WIN32
TEST(AnsiText, EveryNonNulByteRoundTripsUnchanged) {
    std::string all;
    for (int b = 1; b <= 0xFF; ++b) all += static_cast<char>(b);
    const std::string utf8 = AnsiToUtf8(all);
    Result<std::string> back = Utf8ToAnsi(utf8);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(*back, all);
}

TEST(AnsiText, DecodesAsWindows1252) {
    const struct {
        unsigned char byte;
        const char* utf8;
    } cases[] = {
        {0x41, "A"},      {0x80, "\u20AC"},  // euro sign
        {0x9F, "\u0178"}, {0xE9, "\u00E9"},  // Y diaeresis, e acute
        {0x81, "\u0081"}, {0x9D, "\u009D"},  // undefined in Windows-1252: the C1 control of that value
        {0x93, "\u201C"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AnsiToUtf8(std::string(1, static_cast<char>(c.byte))), c.utf8) << int(c.byte);
    }
}

TEST(AnsiText, RefusesCharactersTheCharacterSetCannotHold) {
    Result<std::string> cjk = Utf8ToAnsi("Map \u5730\u56F3");
    ASSERT_FALSE(cjk.ok());
    EXPECT_NE(cjk.error().reason.find("U+5730"), std::string::npos);
    EXPECT_FALSE(Utf8ToAnsi("\x80 stray continuation byte").ok());
    EXPECT_FALSE(Utf8ToAnsi("\u0100").ok());  // just past Latin-1
}
#else
// On Windows the game's texts are in the system's ANSI code page. In a code page of one byte a
// character (1252 and every other Western one) each byte stands for a character of its own, so
// texts read from a map file are written back unchanged.
TEST(AnsiText, OnWindowsEveryByteOfASingleByteCodePageRoundTrips) {
    CPINFO info{};
    ASSERT_TRUE(GetCPInfo(CP_ACP, &info));
    if (info.MaxCharSize != 1)
        GTEST_SKIP() << "the ANSI code page " << GetACP() << " has multi-byte characters";
    for (int b = 1; b <= 0xFF; ++b) {
        const std::string byte(1, static_cast<char>(b));
        const std::string utf8 = AnsiToUtf8(byte);
        EXPECT_FALSE(utf8.empty()) << b;
        Result<std::string> back = Utf8ToAnsi(utf8);
        ASSERT_TRUE(back.ok()) << b << ": " << back.error().reason;
        EXPECT_EQ(*back, byte) << b;
    }
}

TEST(AnsiText, OnWindowsRefusesWhatTheCodePageCannotHold) {
    EXPECT_EQ(AnsiToUtf8("Ashford 12"), "Ashford 12");
    EXPECT_EQ(Utf8ToAnsi("Ashford 12").value(), "Ashford 12");
    Result<std::string> emoji = Utf8ToAnsi("Map \xF0\x9F\x98\x80");  // in no ANSI code page
    ASSERT_FALSE(emoji.ok());
    EXPECT_NE(emoji.error().reason.find("U+1F600"), std::string::npos) << emoji.error().reason;
    EXPECT_FALSE(Utf8ToAnsi("\x80 stray continuation byte").ok());
}

// The system's UTF-16 (names, arguments, variables) as UTF-8. A surrogate without its other half,
// which an NTFS name may hold, is written as UTF-8 would write its value: not valid UTF-8, so it is
// taken for no other name (U+FFFD would be the name of another file), and the conversion never fails.
TEST(WideText, OnWindowsEveryUtf16TextBecomesUtf8AndALoneSurrogateNoValidUtf8) {
    const struct {
        std::wstring wide;
        std::string utf8;
    } cases[] = {
        {L"", ""},
        {L"Ashford.btd", "Ashford.btd"},
        {L"\u0141ukasz", "\xC5\x81ukasz"},
        {{0xD83D, 0xDE00}, "\xF0\x9F\x98\x80"},  // U+1F600, a pair
        {{0xD800, '.', 'b', 't', 'd'}, "\xED\xA0\x80.btd"},
        {{'a', 0xDC00}, "a\xED\xB0\x80"},                            // a low one first
        {{0xDBFF, 0xDBFF, 0xDFFF}, "\xED\xAF\xBF\xF4\x8F\xBF\xBF"},  // a high one, then a pair
        {{'x', 0xD800}, "x\xED\xA0\x80"},                            // a high one last
    };
    for (const auto& c : cases) EXPECT_EQ(Utf8OfWide(c.wide), c.utf8) << EscapeControlCharacters(c.utf8);
}
#endif

TEST(CaseBlindText, ComparesAsciiLettersWithoutRegardToCase) {
    EXPECT_TRUE(EqualsIgnoringCase("cc4.exe", "CC4.EXE"));
    EXPECT_FALSE(EqualsIgnoringCase("CC4.EXE.BAK", "CC4.EXE"));
    EXPECT_TRUE(LessIgnoringCase("a.btd", "B.btd"));
    EXPECT_FALSE(LessIgnoringCase("B.btd", "a.btd"));
    EXPECT_EQ(ToUpperAscii("Campaign.bwp"), "CAMPAIGN.BWP");
}

}  // namespace
}  // namespace bw
