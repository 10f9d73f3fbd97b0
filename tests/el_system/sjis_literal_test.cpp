// Shift-JIS from UTF-8 literals while a game compiles: the same bytes as the
// compiler's own code page 932 and as the platform's conversion at run time.
#include <gtest/gtest.h>

#include <string>

#include "el/system/sjis.h"
#include "platform/run.h"

namespace {

std::string Utf8Of(unsigned c) {
    std::string out;
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | c >> 6);
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | c >> 12);
        out += char(0x80 | (c >> 6 & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
    return out;
}

// The plain literals of this file are compiled to code page 932 by the
// library's build: each pair is the same text both ways. Among them the
// characters whose forms code page 932 shares with others (the yen sign and
// the backslash, the two wave dashes) and its own (the circled digits,
// half-width katakana, the IBM kanji).
TEST(Sjis, LiteralsComeOutAsTheCompilersCodePage) {
    constexpr auto ascii = elSystem::Sjis(u8"ABC xyz 0-9 \\~{}");
    constexpr auto kana = elSystem::Sjis(u8"ひらがな カタカナ ｶﾀｶﾅ");
    constexpr auto kanji = elSystem::Sjis(u8"漢字の行、髙﨑。");
    constexpr auto marks = elSystem::Sjis(u8"①Ⅹ㈱ ¥‾ ～〜 −－ “”");
    constexpr auto empty = elSystem::Sjis(u8"");
    EXPECT_EQ(std::string(ascii), "ABC xyz 0-9 \\~{}");
    EXPECT_EQ(std::string(kana), "ひらがな カタカナ ｶﾀｶﾅ");
    EXPECT_EQ(std::string(kanji), "漢字の行、髙﨑。");
    EXPECT_EQ(std::string(marks), "①Ⅹ㈱ ¥‾ ～〜 −－ “”");
    EXPECT_EQ(std::string(empty), "");
    static_assert(sizeof kana.Text == sizeof u8"ひらがな カタカナ ｶﾀｶﾅ");
    static_assert(elSystem::Sjis(u8"あ").Text[2] == 0, "two bytes and the end");
}

// Every character outside ASCII: the table has the form the platform's
// conversion gives it, and lacks exactly those it has none for (which the
// platform carries in its reversible escape form instead). The platform also
// escapes the characters whose form stands for another one (the yen sign's
// is the backslash's): the table keeps the compiler's form for them. The
// private use area has no forms (theirs hold the escapes).
TEST(Sjis, TheTableAgreesWithTheConversionAtRunTime) {
    int forms = 0, shared = 0;
    for (unsigned c = 0x80; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        const unsigned form = elSystem::sjis_detail::Lookup(c);
        if (c >= 0xE000 && c <= 0xF8FF) {
            EXPECT_EQ(form, 0u) << std::hex << "U+" << c;
            continue;
        }
        const std::string utf8 = Utf8Of(c), converted = pf::Utf8ToSjis(utf8.c_str());
        std::string expected;
        if (form > 0xFF) expected += char(form >> 8);
        if (form) expected += char(form & 0xFF);
        const bool escaped = converted.size() == 2 * utf8.size() &&
                             (unsigned char)converted[0] >= 0xF0 &&
                             (unsigned char)converted[0] <= 0xF1;
        if (!form) {
            EXPECT_TRUE(escaped) << std::hex << "U+" << c << " converts, but is not in the table";
        } else if (converted == expected) {
            ++forms;
        } else {
            EXPECT_TRUE(escaped && pf::SjisToUtf8(expected.c_str()) != utf8)
                << std::hex << "U+" << c;
            ++shared;
        }
    }
    EXPECT_GT(forms, 7000);
    EXPECT_LT(shared, 20);
    for (unsigned c = 1; c < 0x80; ++c)
        EXPECT_EQ(pf::Utf8ToSjis(Utf8Of(c).c_str()), Utf8Of(c)) << c;
}

}  // namespace
