// The error report, the warning and the yes/no question, as the headless box shows them.
#include <cstring>
#include <string>

#include "el/system/message_box.h"
#include "el/system/sjis_text.h"
#include "platform/testing.h"
#include "virtual_clock.h"

using namespace elSystem;

TEST(ErrorReport, JoinsWhereAndMessageBeepsAndReturnsZero) {
    StartVirtualClock(0);
    int beeps = pf::RunBeepCount();
    testing::internal::CaptureStderr();
    EXPECT_EQ(Error("elDraw::Screen", "ピクセル情報が取得できません", -2005532292), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), ReportLines("elDraw::Screen", "ピクセル情報が取得できません"));
    EXPECT_EQ(pf::RunBeepCount(), beeps + 1);
}

TEST(Warning, ExpandsTheFormatAndAddsALineEnd) {
    StartVirtualClock(0);
    int beeps = pf::RunBeepCount();
    testing::internal::CaptureStderr();
    Message("画面が%s色以下に設定されています。\n", "256");
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              BoxLine("メッセージ", "画面が256色以下に設定されています。\n\r\n"));
    EXPECT_EQ(pf::RunBeepCount(), beeps);
}

TEST(Question, OneOnlyForYes) {
    const std::pair<pf::MsgBoxPolicy, int> cases[] = {
        {pf::MsgBoxPolicy::Yes, 1}, {pf::MsgBoxPolicy::No, 0}, {pf::MsgBoxPolicy::Default, 0}};
    for (auto [policy, expected] : cases) {
        // The policy decides how the box is answered, so it is set anew before each question;
        // Default counts as not yes.
        StartVirtualClock(0, policy);
        testing::internal::CaptureStderr();
        EXPECT_EQ(Question("%d%s", 7, "フルスクリーンに切り換えますか？"), expected);
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  BoxLine("メッセージ", "7フルスクリーンに切り換えますか？\r\n"));
    }
}

TEST(ErrorReport, LongTextIsCutToWholeCharacters) {
    StartVirtualClock(0);
    std::string message;
    for (int i = 0; i < 200; ++i) message += "長";  // 400 bytes
    testing::internal::CaptureStderr();
    Error("elDraw::LoadObject", message.c_str());
    std::string shown = testing::internal::GetCapturedStderr();
    // The line on stderr has room for all of it; the box's text is cut.
    const std::string line = pf::SjisToUtf8(("elDraw::LoadObject: " + message).c_str()) + "\n";
    ASSERT_EQ(shown.compare(0, line.size(), line), 0);
    shown.erase(0, line.size());
    std::string full = pf::SjisToUtf8(("elDraw::LoadObject : " + message).c_str());
    std::string prefix =
        std::string(pf::ProgramName()) + ": message box \"" + pf::SjisToUtf8("エラー発生") + "\": ";
    ASSERT_EQ(shown.compare(0, prefix.size(), prefix), 0);
    std::string text = shown.substr(prefix.size(), shown.size() - prefix.size() - 1);
    EXPECT_EQ(full.compare(0, text.size(), text), 0);
    // 21 bytes of where-text and separator, then 117 whole two-byte characters.
    EXPECT_EQ(pf::Utf8ToSjis(text.c_str()).size(), 21u + 2 * 117);
}

TEST(SjisText, AppendKeepsTwoByteCharactersWhole) {
    struct Case {
        const char* start;
        const char* add;
        std::size_t size;
        const char* result;
        bool whole;
    } cases[] = {
        {"ab", "cd", 8, "abcd", true},
        {"ab", "cdefgh", 6, "abcde", false},
        {"a", "日本", 6, "a日本", true},
        {"a", "日本", 5, "a日", false},     // no room for the second character and the terminator
        {"", "\x88", 8, "", false},          // a first byte with nothing after it
        {"abc", "x", 4, "abc", false},
    };
    for (const Case& c : cases) {
        // The buffer is larger than any size passed, so the limit under test is the argument. That
        // size includes the terminator: 6 leaves room for "abcde", and "abc" already fills 4.
        char buffer[16];
        std::strcpy(buffer, c.start);
        EXPECT_EQ(AppendSjis(buffer, c.size, c.add), c.whole) << c.result;
        EXPECT_STREQ(buffer, c.result);
    }
}
