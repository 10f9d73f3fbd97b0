// The system's own windows as every backend draws them: message boxes'
// buttons, answers by key and pointer, dialog texts; and the key and
// joystick rules backends share.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/window/input.h"
#include "platform/core/window/pictures.h"
#include "platform/joystick.h"
#include "platform/run.h"
#include "platform/system.h"

namespace {

using namespace pf;
using namespace pf::picture;

TEST(MessageBoxButtons, FollowTheBoxType) {
    auto answers = [](UINT type) {
        std::vector<int> out;
        for (const BoxButton& b : ButtonsFor(type)) out.push_back(b.answer);
        return out;
    };
    EXPECT_EQ(answers(MB_OK | MB_ICONEXCLAMATION | MB_SYSTEMMODAL), (std::vector<int>{IDOK}));
    EXPECT_EQ(answers(MB_YESNO | MB_ICONQUESTION | MB_SYSTEMMODAL),
              (std::vector<int>{IDYES, IDNO}));
    EXPECT_EQ(answers(MB_OKCANCEL), (std::vector<int>{IDOK, IDCANCEL}));
    EXPECT_EQ(answers(MB_YESNOCANCEL), (std::vector<int>{IDYES, IDNO, IDCANCEL}));
    EXPECT_EQ(ButtonsFor(MB_YESNO)[0].key, 'Y');
    EXPECT_EQ(ButtonsFor(MB_YESNO)[1].key, 'N');
    EXPECT_EQ(EscapeAnswerFor(0x1030), IDOK);
    EXPECT_EQ(EscapeAnswerFor(0x1024), IDNO);  // closed without an answer: no
    EXPECT_EQ(EscapeAnswerFor(MB_YESNOCANCEL), IDCANCEL);
    EXPECT_EQ(DefaultButtonFor(MB_YESNO, 2), 0);
    EXPECT_EQ(DefaultButtonFor(MB_YESNO | MB_DEFBUTTON2, 2), 1);
    EXPECT_EQ(DefaultButtonFor(MB_OK | 0x300, 1), 0);  // past the last button
}

TEST(Texts, MnemonicsAndFaceNames) {
    EXPECT_EQ(WithoutMnemonics("&OK"), "OK");
    EXPECT_EQ(WithoutMnemonics("A&&B"), "A&B");
    EXPECT_EQ(WithoutMnemonics("end&"), "end");
    EXPECT_STREQ(FamilyForFace("ＭＳ Ｐゴシック"), "IPAPGothic");
    EXPECT_STREQ(FamilyForFace("ＭＳ ゴシック"), "IPAGothic");
    EXPECT_STREQ(FamilyForFace("ＭＳ 明朝"), "IPAMincho");
    EXPECT_STREQ(FamilyForFace("Some Face"), "IPAPGothic");
    EXPECT_STREQ(FamilyForFace(nullptr), "IPAPGothic");
    EXPECT_EQ(PixelsForPoints(9), 12);
    EXPECT_EQ(PixelsForPoints(12), 16);
}

// What a box answers to the input a user gives it.
TEST(MessageBoxPicture, AnswersKeysAndClicks) {
    struct Step {
        enum { Key, Press, Release, Close } kind;
        int vk = 0;
        bool shift = false, alt = false;
    };
    struct Case {
        const char* what;
        UINT type;
        std::vector<Step> steps;
        int answer;
    };
    const Case cases[] = {
        {"Return presses the default button",
         MB_YESNO | MB_DEFBUTTON2,
         {{Step::Key, VK_RETURN}},
         IDNO},
        {"Space too", MB_OKCANCEL, {{Step::Key, VK_SPACE}}, IDOK},
        {"Tab moves on", MB_YESNOCANCEL, {{Step::Key, VK_TAB}, {Step::Key, VK_RETURN}}, IDNO},
        {"Shift+Tab moves back",
         MB_YESNOCANCEL,
         {{Step::Key, VK_TAB, true}, {Step::Key, VK_RETURN}},
         IDCANCEL},
        {"an accelerator letter", MB_YESNO, {{Step::Key, 'N'}}, IDNO},
        {"Escape without Cancel says no", MB_YESNO, {{Step::Key, VK_ESCAPE}}, IDNO},
        {"Alt+F4 is Escape", MB_OKCANCEL, {{Step::Key, 0x73, false, true}}, IDCANCEL},
        {"F4 alone does nothing", MB_OK, {{Step::Key, 0x73}}, 0},
        {"the close box", MB_YESNOCANCEL, {{Step::Close}}, IDCANCEL},
        {"a click on a button", MB_YESNO, {{Step::Press}, {Step::Release}}, IDYES},
    };
    for (const Case& c : cases) {
        MessageBoxPicture box("Text", c.type, NewCanvas(), 1024);
        ASSERT_TRUE(box.Ready()) << c.what;
        ASSERT_NE(box.Paint(), nullptr);
        EXPECT_GT(box.Width(), 0);
        for (const Step& s : c.steps) {
            // The first button: a little inside the left end of the row.
            const int bx = box.Width() / 2 - 40, by = box.Height() - 20;
            if (s.kind == Step::Key) box.Key(s.vk, s.shift, s.alt);
            if (s.kind == Step::Press) box.Pointer(PointerAction::Press, bx, by);
            if (s.kind == Step::Release) box.Pointer(PointerAction::Release, bx, by);
            if (s.kind == Step::Close) box.Close();
        }
        EXPECT_EQ(box.Answer(), c.answer) << c.what;
    }
    // A press dragged off the button and let go answers nothing.
    MessageBoxPicture box("Text", MB_YESNO, NewCanvas(), 1024);
    box.Pointer(PointerAction::Press, box.Width() / 2 - 40, box.Height() - 20);
    EXPECT_TRUE(box.Pointer(PointerAction::Move, 1, 1));
    box.Pointer(PointerAction::Release, 1, 1);
    EXPECT_EQ(box.Answer(), 0);
}

TEST(InputRules, AltCombinationsAltAndF10AreSystemKeys) {
    EXPECT_EQ(KeyMessageFor(true, 'A', false, false), UINT(WM_KEYDOWN));
    EXPECT_EQ(KeyMessageFor(false, 'A', false, false), UINT(WM_KEYUP));
    EXPECT_EQ(KeyMessageFor(true, VK_TAB, true, false), UINT(WM_SYSKEYDOWN));
    EXPECT_EQ(KeyMessageFor(false, VK_TAB, true, false), UINT(WM_SYSKEYUP));
    EXPECT_EQ(KeyMessageFor(true, VK_MENU, true, false), UINT(WM_SYSKEYDOWN));
    EXPECT_EQ(KeyMessageFor(false, VK_MENU, false, false), UINT(WM_SYSKEYUP));  // Alt let go
    EXPECT_EQ(KeyMessageFor(true, VK_F10, false, false), UINT(WM_SYSKEYDOWN));
    EXPECT_EQ(KeyMessageFor(true, 'Q', true, true), UINT(WM_KEYDOWN));  // AltGr
}

TEST(InputRules, JoystickAxesRunFromZeroThroughTheCentre) {
    EXPECT_EQ(JoystickAxisPosition(-32768), 0u);
    EXPECT_EQ(JoystickAxisPosition(0), JoystickCenter);
    EXPECT_EQ(JoystickAxisPosition(32767), JoystickMax);
    EXPECT_EQ(JoystickAxisPosition(-100000), 0u) << "beyond the range: its end";
    EXPECT_EQ(JoystickAxisPosition(100000), JoystickMax);
    EXPECT_LT(JoystickAxisPosition(-1), JoystickCenter);
    EXPECT_GT(JoystickAxisPosition(1), JoystickCenter);
}

}  // namespace
