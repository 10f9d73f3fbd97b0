// The window procedure's input bookkeeping and the elInput operations.
#include <gtest/gtest.h>

#include "el/app/host_state.h"
#include "el/app/window_proc.h"
#include "el/draw/present.h"
#include "el/system/input.h"
#include "platform/window.h"


namespace {

// Sends a message to the window procedure the way the loop would, after the
// platform has seen it leave the queue (so GetKeyState follows).
LRESULT Deliver(UINT message, WPARAM wParam, LPARAM lParam = 0) {
    MSG msg{};
    PostMessage(nullptr, message, wParam, lParam);
    PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE);
    return WindowProc(nullptr, message, wParam, lParam);
}

TEST(WindowProc, ReleaseClearsOnlyTheHeldKey) {
    Deliver(WM_KEYDOWN, 'A');
    Deliver(WM_KEYDOWN, 'B');
    Deliver(WM_KEYUP, 'A');
    EXPECT_EQ(Input.HeldKey, 'B');
    EXPECT_EQ(Input.LastKey, 'B');
    Deliver(WM_KEYUP, 'B');
    EXPECT_EQ(Input.HeldKey, 0);
    EXPECT_EQ(Input.LastKey, 'B');
}

TEST(WindowProc, CaptureModeTakesKeysAndClicks) {
    elInput::BeginCapture();
    Deliver(WM_KEYDOWN, 'Q');
    EXPECT_EQ(Input.CaptureKey, 'Q');
    EXPECT_EQ(Input.HeldKey, 0);
    EXPECT_EQ(Input.LastKey, 0);
    Deliver(WM_LBUTTONDOWN, 0);
    EXPECT_EQ(Input.CaptureClick, 1);
    EXPECT_EQ(Input.LeftClick, 0);
    Deliver(WM_KEYUP, 'Q');
    Deliver(WM_LBUTTONUP, 0);
    EXPECT_EQ(Input.CaptureKey, 0);
    EXPECT_EQ(Input.CaptureClick, 0);
}

TEST(WindowProc, OverlayTakesTheKey) {
    elDraw::Overlay.Shown = 1;
    Deliver(WM_KEYDOWN, VK_DOWN);
    EXPECT_EQ(Input.OverlayKey, VK_DOWN);
    EXPECT_EQ(Input.HeldKey, 0);
    Deliver(WM_KEYUP, VK_DOWN);
    EXPECT_EQ(Input.OverlayKey, 0);
}

TEST(WindowProc, WatchedKeyCountsReleasesAndShiftToggles) {
    elInput::WatchKey(VK_SPACE);
    for (int i = 0; i < 3; ++i) {
        Deliver(WM_KEYDOWN, VK_SPACE);
        Deliver(WM_KEYUP, VK_SPACE);
    }
    EXPECT_EQ(elInput::WatchCount(), 3);
    int before = Input.ShiftToggle;
    Deliver(WM_KEYUP, VK_SHIFT);
    EXPECT_NE(Input.ShiftToggle, before);
    Deliver(WM_KEYUP, VK_SHIFT);
    EXPECT_EQ(Input.ShiftToggle, before);
}

TEST(WindowProc, SystemCommandsAndSystemKeys) {
    EXPECT_EQ(WindowProc(nullptr, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 1);
    Host.ExitOnKey = 1;
    Host.ExitState = 1;  // keep the teardown from posting anything
    EXPECT_EQ(WindowProc(nullptr, WM_SYSKEYDOWN, VK_TAB, 1 << 29), 0);
    EXPECT_EQ(Host.ExitState, 2);
}

TEST(WindowProc, MouseMovesCountOnlyWhileArmed) {
    Host.ExitState = 1;
    Deliver(WM_MOUSEMOVE, 0, MAKELPARAM(100, 200));
    EXPECT_EQ(Input.MouseX, 100);
    EXPECT_EQ(Input.MouseY, 200);
    EXPECT_EQ(Host.MouseMoveCount, 0);
    elInput::ArmExit();
    Deliver(WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
    Deliver(WM_MOUSEMOVE, 0, MAKELPARAM(2, 1));
    EXPECT_EQ(Host.MouseMoveCount, 2);
    EXPECT_EQ(Host.ExitState, 1);
    Deliver(WM_MOUSEMOVE, 0, MAKELPARAM(3, 1));
    EXPECT_EQ(Host.ExitState, 2);
}

TEST(WindowProc, ActivationFollowsTheApplication) {
    WindowProc(nullptr, WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(Host.Active, 1);
    Host.CursorShown = 0;
    WindowProc(nullptr, WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(Host.Active, 0);
    EXPECT_EQ(Host.CursorShown, 1);
}

TEST(KeyState, EdgesAndBlocks) {
    int s = 0;
    int seen[4];
    Deliver(WM_KEYDOWN, 'K');
    elInput::KeyState('K', &s);
    seen[0] = s;
    elInput::KeyState('K', &s);
    seen[1] = s;
    Deliver(WM_KEYUP, 'K');
    elInput::KeyState('K', &s);
    seen[2] = s;
    elInput::KeyState('K', &s);
    seen[3] = s;
    EXPECT_EQ(seen[0], 1);
    EXPECT_EQ(seen[1], 3);
    EXPECT_EQ(seen[2], 2);
    EXPECT_EQ(seen[3], 0);

    // Pressed again right after a release goes straight to held.
    s = 2;
    Deliver(WM_KEYDOWN, 'K');
    elInput::KeyState('K', &s);
    EXPECT_EQ(s, 3);

    elDraw::Transition.Counter = 4;
    for (int i = 0; i < 3; ++i) {
        elInput::KeyState('K', &s);
        EXPECT_EQ(s, 0);
    }
    elDraw::Transition.Counter = 0;
    elInput::KeyState('K', &s);
    EXPECT_EQ(s, 1) << "a key still held reads as pressed after the block";
}

}  // namespace
