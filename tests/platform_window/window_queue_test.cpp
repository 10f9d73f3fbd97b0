// Windows, the message queue and the default window procedure.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/core/system/run_rules.h"
#include "platform/core/window/input.h"
#include "platform/run.h"
#include "platform/system.h"
#include "platform/testing.h"
#include "platform/window.h"

using namespace pf;

namespace {

// Recorder adds each message here and nothing removes them until a test clears the list.
std::vector<UINT> seen;

// Destroying one of its windows also posts a quit message with code 7, which then waits in the
// queue for whoever reads it next.
LRESULT Recorder(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    seen.push_back(message);
    if (message == WM_DESTROY) PostQuitMessage(7);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The class is registered again on each call and the result is ignored: an earlier registration of
// the same name has the same procedure.
HWND MakeWindow(DWORD style = WS_POPUP) {
    WNDCLASS wc{};
    wc.lpfnWndProc = Recorder;
    wc.lpszClassName = "T";
    RegisterClass(&wc);
    return CreateWindowEx(0, "T", "t", style, 0, 0, 100, 50, nullptr, nullptr, nullptr, nullptr);
}

bool Saw(UINT m) { return std::find(seen.begin(), seen.end(), m) != seen.end(); }

// Dispatches until the queue is empty or the quit message comes out. That message is removed but
// not dispatched, as it belongs to no window.
void Drain() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && m.message != WM_QUIT) DispatchMessage(&m);
}

TEST(Queue, PostedInOrderAndQuitLast) {
    HWND w = MakeWindow();
    // Quit is posted first on purpose: it must be held back until the other posted messages are
    // gone.
    PostQuitMessage(3);
    PostMessage(w, WM_USER + 1, 0, 0);
    PostMessage(w, WM_USER + 2, 0, 0);
    MSG m;
    // Looking without removing must leave the queue as it was, so the next unfiltered call still
    // gets the first message.
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_USER + 2, WM_USER + 2, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 2) << "a filter finds a later message";
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 1);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 2);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_FALSE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST(Windows, CreationSendsCreateSizeMoveAndShowActivates) {
    HWND w = MakeWindow();
    // These are sent during creation, before any message loop runs. The window isn't visible yet,
    // so activation comes only with ShowWindow.
    EXPECT_EQ(seen, (std::vector<UINT>{WM_CREATE, WM_SIZE, WM_MOVE}));
    seen.clear();
    ShowWindow(w, SW_SHOWNORMAL);
    EXPECT_TRUE(Saw(WM_ACTIVATEAPP));
    EXPECT_EQ(GetActiveWindow(), w);
}

TEST(Windows, CloseCommandAndAltF4CloseTheWindow) {
    for (int viaAltF4 = 0; viaAltF4 < 2; ++viaAltF4) {
        seen.clear();
        HWND w = MakeWindow();
        ShowWindow(w, SW_SHOW);
        // VK_F1 + 3 is F4, and WM_SYSKEYDOWN means that Alt is held. PostKey names no window, so
        // the window has to be shown and active to receive it. From there the default procedure
        // leads through WM_CLOSE to WM_DESTROY, whose quit message ends Drain.
        if (viaAltF4) PostKey(WM_SYSKEYDOWN, VK_F1 + 3);
        else PostCloseRequest(w);
        Drain();
        EXPECT_TRUE(Saw(WM_CLOSE));
        EXPECT_TRUE(Saw(WM_DESTROY));
        EXPECT_FALSE(IsWindow(w)) << viaAltF4;
    }
}

TEST(Windows, StaleHandlesAreRefused) {
    HWND w = MakeWindow();
    DestroyWindow(w);
    RECT r;
    EXPECT_FALSE(IsWindow(w));
    EXPECT_FALSE(GetWindowRect(w, &r));
    // Calls on a destroyed window report failure, and SendMessage answers 0 without reaching the
    // old procedure.
    EXPECT_FALSE(PostMessage(w, WM_USER, 0, 0));
    EXPECT_EQ(SendMessage(w, WM_USER, 0, 0), 0);
    EXPECT_FALSE(DestroyWindow(w));
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(std::uintptr_t(12345))));
}

TEST(Windows, CaptionedClientAreaAndTopmost) {
    HWND w = MakeWindow(WS_CAPTION | WS_SYSMENU);
    RECT c;
    GetClientRect(w, &c);
    // The frame takes 3 pixels on each side and at the bottom and 22 at the top with the caption,
    // so a 100 x 50 window has a 94 x 25 client area.
    EXPECT_EQ(c.right, 100 - 6);
    EXPECT_EQ(c.bottom, 50 - 25);
    EXPECT_FALSE(IsTopmost(w));
    SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_TRUE(IsTopmost(w));
}

TEST(Input, KeyStateFollowsRemovedMessagesAndMouseGoesToClientCoordinates) {
    HWND w = MakeWindow(WS_CAPTION);
    ShowWindow(w, SW_SHOW);
    PostKey(WM_KEYDOWN, 'A');
    EXPECT_GE(GetKeyState('A'), 0) << "not down until the program takes the message";
    MSG m;
    // Taking the message out of the queue is what changes the key state; it need not be
    // dispatched.
    PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
    EXPECT_LT(GetKeyState('A'), 0);
    // A key that is down sets bit 7 as well as the sign bit, for programs that test only the low
    // byte.
    EXPECT_TRUE(GetKeyState('A') & 0x80);
    PostKey(WM_KEYUP, 'A');
    PeekMessage(&m, nullptr, 0, 0, PM_REMOVE);
    EXPECT_GE(GetKeyState('A'), 0);

    PostMouse(WM_MOUSEMOVE, 13, 30);
    // Other messages may come first. If no mouse move arrives, m keeps the last one and the checks
    // below fail.
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && m.message != WM_MOUSEMOVE) {
    }
    EXPECT_EQ(m.hwnd, w);
    EXPECT_EQ(LOWORD(std::uintptr_t(m.lParam)), 13 - 3);
    EXPECT_EQ(HIWORD(std::uintptr_t(m.lParam)), 30 - 22);
}

TEST(Clock, VirtualTicksWrapAround) {
    Options o;
    o.virtualClock = true;
    o.tickStep = 20;
    o.tickStart = 0xFFFFFFF0u;
    ASSERT_TRUE(Start(o));
    DWORD before = GetTickCount();
    EXPECT_EQ(before, 0xFFFFFFF0u);
    PresentFrame(FrameView{});
    DWORD after = GetTickCount();
    EXPECT_EQ(after, 4u);
    EXPECT_EQ(DWORD(after - before), 20u) << "unsigned differences survive the wrap";
}

TEST(Clock, EpochAndBusyWaitsEnd) {
    Options o;
    o.virtualClock = true;
    o.epochSet = true;
    o.epoch = 86400;
    ASSERT_TRUE(Start(o));
    EXPECT_EQ(CurrentTime(), 86400);
    DWORD start = GetTickCount();
    // No frame is presented here, so the clock must also advance from being read, or this loop
    // would never end.
    while (GetTickCount() - start < 5) {
    }  // a busy wait with no frames still ends
    SUCCEED();
}

TEST(MessageBoxes, PolicyAndStderr) {
    struct {
        MsgBoxPolicy policy;
        UINT type;
        int answer;
    } cases[] = {
        {MsgBoxPolicy::Default, MB_OK, IDOK},     {MsgBoxPolicy::Default, MB_YESNO, IDNO},
        {MsgBoxPolicy::Yes, MB_YESNO, IDYES},     {MsgBoxPolicy::No, MB_YESNO, IDNO},
        {MsgBoxPolicy::Ok, MB_OK, IDOK},          {MsgBoxPolicy::No, MB_OKCANCEL, IDCANCEL},
    };
    for (auto& c : cases) {
        Options o;
        o.msgbox = c.policy;
        ASSERT_TRUE(Start(o));
        testing::internal::CaptureStderr();
        int answer = MessageBox(nullptr, "本文", "エラー発生", c.type);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(err, std::string(ProgramName()) +
                           reinterpret_cast<const char*>(u8": message box \"エラー発生\": 本文\n"));
    }
}

// A box's own loop: what is posted to a window before the box or while it is
// up reaches the window procedure during the box. The quit message (which stays
// queued) and the owner's destruction end the box at once, unanswered.
enum class UnderBox { Nothing, Quit, DestroyOwner };
UnderBox underBoxAction = UnderBox::Nothing;
bool boxOpen = false;
std::vector<UINT> reachedUnderBox;

// The first message posts the second from inside the box's loop, and the second carries out the
// action of the current case. Together they cover messages posted before the box opened and while
// it was up.
LRESULT BoxOwner(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 1 || message == WM_USER + 2)
        if (boxOpen) reachedUnderBox.push_back(message);
    if (message == WM_USER + 1) PostMessage(hwnd, WM_USER + 2, 0, 0);
    if (message == WM_USER + 2 && underBoxAction == UnderBox::Quit) PostQuitMessage(4);
    if (message == WM_USER + 2 && underBoxAction == UnderBox::DestroyOwner) DestroyWindow(hwnd);
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(MessageBoxes, TheirLoopDispatchesPostedMessages) {
    struct {
        UnderBox action;
        UINT type;
        int answer;
        bool heldFull;
    } cases[] = {
        {UnderBox::Nothing, MB_YESNO, IDYES, true},
        {UnderBox::Quit, MB_YESNO, IDNO, false},
        {UnderBox::DestroyOwner, MB_OKCANCEL, IDCANCEL, false},
    };
    // The policy says yes, yet a box ended early answers no or cancel: the policy counts only when
    // the full hold has passed.
    for (auto& c : cases) {
        Options o;
        o.virtualClock = true;
        o.msgbox = MsgBoxPolicy::Yes;
        o.msgboxHold = 500;
        ASSERT_TRUE(Start(o));
        WNDCLASS wc{};
        wc.lpfnWndProc = BoxOwner;
        wc.lpszClassName = "BOXOWNER";
        RegisterClass(&wc);
        HWND w = CreateWindowEx(0, "BOXOWNER", "t", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(w, SW_SHOW);
        underBoxAction = c.action;
        reachedUnderBox.clear();
        // Nothing dispatches this until the box runs its loop.
        PostMessage(w, WM_USER + 1, 0, 0);
        testing::internal::CaptureStderr();
        DWORD opened = GetTickCount();
        boxOpen = true;
        int answer = MessageBox(w, "t", "t", c.type);
        boxOpen = false;
        // Both readings come from the virtual clock, so the 500 ms are the program's time, not the
        // test's.
        DWORD held = GetTickCount() - opened;
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer, c.answer) << int(c.action);
        EXPECT_EQ(reachedUnderBox, (std::vector<UINT>{WM_USER + 1, WM_USER + 2})) << int(c.action);
        EXPECT_EQ(held >= 500, c.heldFull) << int(c.action) << ": held " << held << " ms";
        MSG m;
        // The box must leave the quit message for the program's own loop, with its code 4 intact.
        // Destroying the owner posts none, since BoxOwner does not do that on WM_DESTROY.
        bool quit = PeekMessage(&m, nullptr, 0, 0, PM_REMOVE) && m.message == WM_QUIT;
        EXPECT_EQ(quit, c.action == UnderBox::Quit) << int(c.action);
        if (quit) {
            EXPECT_EQ(m.wParam, 4u);
        }
    }
}

TEST(Text, ShiftJisRoundTrip) {
    const char* sjis = "エラー発生";  // compiled as Shift-JIS
    // Five characters of two bytes each; in UTF-8 they would take three bytes each.
    EXPECT_EQ(std::strlen(sjis), 10u);
    EXPECT_EQ(SjisToUtf8(sjis), std::string(reinterpret_cast<const char*>(u8"エラー発生")));
    EXPECT_EQ(Utf8ToSjis(SjisToUtf8(sjis).c_str()), sjis);
}

}  // namespace
