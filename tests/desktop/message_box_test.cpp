// The library's message boxes as real windows: a child process shows one and
// the test answers it from the keyboard.
#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>

#include <functional>

#include "desktop_fixture.h"
#include "el/system/message_box.h"
#include "platform/run.h"
#include "platform/system.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace desktop {
namespace {

struct BoxCase {
    const char* name;
    std::function<int()> show;  // in the child: shows the box, returns its result
    const char8_t* title;
    const char* key;  // xdotool key names, blank-separated
    int result;
    bool yellowIcon;  // the exclamation mark's triangle
};

// Names the case in test listings (instead of its bytes).
void PrintTo(const BoxCase& c, std::ostream* out) { *out << c.name; }

int ShowError() { return elSystem::Error("elDraw::Screen", "ピクセル情報が取得できません"); }
int AskQuestion() { return elSystem::Question("フルスクリーンに切り換えますか？"); }
int ShowWarning() {
    elSystem::Message("画面が%s色以下に設定されています。\n", "256");
    return 5;
}

class Boxes : public DesktopTest {
protected:
    // Runs the box in a child process on the test's X server.
    bool ShowInChild(Child& child, const std::function<int()>& show) {
        return ForkChild(child, [&] {
            pf::Options options;
            options.video = "sdl";
            options.audioNone = true;
            if (!pf::Start(options)) return 90;
            int result = show();
            pf::Shutdown();
            return result;
        });
    }
};

class MessageBoxes : public Boxes, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(MessageBoxes, AreAnsweredFromTheKeyboard) {
    const BoxCase& c = GetParam();
    START_X(false);
    Child child;
    ASSERT_TRUE(ShowInChild(child, c.show));
    XWindow box = x.WaitFor(Utf8(c.title), 10000);
    ASSERT_NE(box, 0u) << "no box titled " << Utf8(c.title);
    Geometry g;
    ASSERT_TRUE(x.GeometryOf(box, g));
    EXPECT_GE(g.width, 160);
    EXPECT_GE(g.height, 60);
    bool drawn = Eventually(
        [&] {
            Shot s = x.Capture(g.x, g.y, g.width, g.height);
            int yellow = 0;
            for (std::uint32_t p : s.rgb) yellow += (p >> 16) > 200 && ((p >> 8) & 0xFF) > 180 && (p & 0xFF) < 60;
            return s.Count(0xC0C0C0, 0, 0, g.width, g.height) > g.width * g.height / 2 &&
                   s.Dark(0, 0, g.width, g.height) > 200 && (yellow > 50) == c.yellowIcon;
        },
        5000);
    EXPECT_TRUE(drawn) << "text or icon missing";
    std::vector<std::string> keys{"key"};
    for (std::string rest = c.key; !rest.empty();) {
        std::size_t blank = rest.find(' ');
        keys.push_back(rest.substr(0, blank));
        rest = blank == std::string::npos ? "" : rest.substr(blank + 1);
    }
    ASSERT_TRUE(x.Xdotool(keys));
    EXPECT_EQ(child.Wait(10000), c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Desktop, MessageBoxes,
    ::testing::Values(BoxCase{"ErrorReturn", ShowError, u8"エラー発生", "Return", 0, true},
                      BoxCase{"ErrorEscape", ShowError, u8"エラー発生", "Escape", 0, true},
                      BoxCase{"QuestionReturnIsYes", AskQuestion, u8"メッセージ", "Return", 1, false},
                      BoxCase{"QuestionY", AskQuestion, u8"メッセージ", "y", 1, false},
                      BoxCase{"QuestionN", AskQuestion, u8"メッセージ", "n", 0, false},
                      BoxCase{"QuestionEscapeIsNo", AskQuestion, u8"メッセージ", "Escape", 0, false},
                      BoxCase{"QuestionTabThenReturnIsNo", AskQuestion, u8"メッセージ", "Tab Return", 0, false},
                      BoxCase{"WarningReturn", ShowWarning, u8"メッセージ", "Return", 5, true}),
    [](const ::testing::TestParamInfo<BoxCase>& info) { return std::string(info.param.name); });

TEST_F(DesktopTest, AForcedDisplayErrorShowsTheErrorBoxAndReturnDismissesIt) {
    START_X(false);
    Child child;
    ASSERT_TRUE(RunMorivel(child, {"--video=sdl", "--fail-display=CreateSurface", "/s"}));
    XWindow box = x.WaitFor(Utf8(u8"エラー発生"), 10000);
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(Eventually([&] { return x.Xdotool({"key", "Return"}) && x.Find(Utf8(u8"エラー発生")) == 0; }, 5000));
    EXPECT_EQ(child.Wait(10000), 0) << "without a display the program ends through its teardown";
}

// A box whose owner goes while it is up (its loop dispatched a message that
// destroyed it) ends unanswered, with the answer of a box closed without one.
LRESULT CALLBACK DestroyedUnderTheBox(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER) DestroyWindow(hwnd);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(Boxes, EndsWhenItsOwnerIsDestroyedUnderIt) {
    START_X(false);
    Child child;
    ASSERT_TRUE(ShowInChild(child, [] {
        WNDCLASS wc{};
        wc.lpfnWndProc = DestroyedUnderTheBox;
        wc.lpszClassName = "OWNER";
        RegisterClass(&wc);
        HWND owner = CreateWindowEx(0, "OWNER", "OWNER", WS_CAPTION | WS_SYSMENU, 0, 0, 200, 100,
                                    nullptr, nullptr, nullptr, nullptr);
        ShowWindow(owner, SW_SHOWNORMAL);
        bool focused = Eventually(
            [&] {
                MSG msg;
                while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
                return SDL_GetKeyboardFocus() != nullptr;  // the owner's, the only window
            },
            10000);
        if (!focused) return 91;
        PostMessage(owner, WM_USER, 0, 0);
        int answer = MessageBox(owner, "?", "TITLE", MB_YESNO);
        return IsWindow(owner) ? 90 : answer;
    }));
    EXPECT_EQ(child.Wait(10000), IDNO);
}

TEST_F(Boxes, AStopSignalClosesAnOpenBox) {
    START_X(false);
    Child child;
    ASSERT_TRUE(ShowInChild(child, [] { return MessageBox(nullptr, "?", "TITLE", 0x24); }));
    ASSERT_NE(x.WaitFor("TITLE", 10000), 0u);
    child.Signal(SIGTERM);
    EXPECT_EQ(child.Wait(10000), 7);  // IDNO, the answer of a box closed without one
}

}  // namespace
}  // namespace desktop
