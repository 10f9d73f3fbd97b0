// Device input from the backends, turned into messages; cursor, keys, IME, metrics.
#include <algorithm>

#include "platform/core/system/backend.h"
#include "platform/core/window/input.h"
#include "platform/core/window/key_state.h"
#include "platform/core/window/window_table.h"

namespace pf {
namespace {

// State by virtual key, mouse buttons included, in the form GetKeyState returns: negative while
// the key is down, with bit 0 flipping at each press. Only NoteKeyMessage and ResetInputState
// change it.
SHORT keys[256];
// The cursor shows only while this is 0 or more and currentCursor is not null.
int cursorCount = 0;
POINT cursor{0, 0};
bool clipped = false;
// Has a meaning only while clipped is true.
RECT clip{};
// The state last announced, by which PostActivate drops repeats.
bool appActive = false;
bool imeEnabled = true;
HCURSOR currentCursor = nullptr;

// The right and bottom edges lie outside, so a point on the border of two adjoining windows
// belongs to just one.
bool Inside(const RECT& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// The visible top-level window under a screen point, the active one first.
HWND TopLevelAt(int x, int y) {
    HWND active = ActiveTopLevel();
    if (Window* w = FindWindowData(active); w && w->visible && Inside(w->rect, x, y)) return active;
    auto tops = TopLevelWindows();
    // Walks the list from its end, so of overlapping windows the later one wins.
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window* w = FindWindowData(*it);
        if (w->visible && Inside(w->rect, x, y)) return *it;
    }
    // A point outside every window goes to the main window.
    return MainWindowOfApp();
}

// Descends to the deepest visible child under the point. Among siblings that overlap, the first in
// child order is taken.
HWND ChildAt(HWND parent, int x, int y) {
    for (HWND c : ChildWindows(parent)) {
        Window* w = FindWindowData(c);
        if (w->visible && Inside(ClientRectOnScreen(*w), x, y)) return ChildAt(c, x, y);
    }
    return parent;
}

RECT ScreenRect() {
    SIZE s = CurrentBackend().DesktopSize();
    return RECT{0, 0, s.cx, s.cy};
}

}  // namespace

// The clip rectangle itself can stay, since nothing reads it once clipped is false.
void ResetInputState() {
    std::fill(std::begin(keys), std::end(keys), SHORT(0));
    cursorCount = 0;
    cursor = POINT{0, 0};
    clipped = false;
    appActive = false;
    imeEnabled = true;
    currentCursor = nullptr;
}

void NoteKeyMessage(const MSG& msg) {
    auto set = [](int vk, bool down) {
        if (vk < 0 || vk > 255) return;
        // Acts only if the key was up, so auto-repeat does not flip the toggle bit. From 0, a
        // press gives 0xFF81, the release 1, the next press 0xFF80 and its release 0.
        if (down && keys[vk] >= 0) keys[vk] = SHORT(0xFF80 | ((keys[vk] & 1) ^ 1));
        if (!down) keys[vk] = SHORT(keys[vk] & 1);
    };
    switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        set(int(msg.wParam), true);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        set(int(msg.wParam), false);
        break;
    case WM_LBUTTONDOWN: set(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: set(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: set(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: set(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN: set(VK_MBUTTON, true); break;
    case WM_MBUTTONUP: set(VK_MBUTTON, false); break;
    default: break;
    }
}

SHORT GetKeyState(int vk) { return vk >= 0 && vk < 256 ? keys[vk] : 0; }

void PostKey(UINT message, int vk, bool repeat) {
    HWND target = GetFocus();
    if (!target) target = MainWindowOfApp();
    if (!target) return;
    // The low bits hold a repeat count of 1. Bit 29 marks the system key messages, bit 30 a key
    // that was already down, and bit 31 a release.
    LPARAM lParam = 1;
    if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) lParam |= LPARAM(1) << 29;
    if (repeat || message == WM_KEYUP || message == WM_SYSKEYUP) lParam |= LPARAM(1) << 30;
    // Shifted as an unsigned 32-bit value, so that a wider LPARAM gets bit 31 alone and no sign
    // extension above it.
    if (message == WM_KEYUP || message == WM_SYSKEYUP) lParam |= LPARAM(DWORD(1) << 31);
    PostMessage(target, message, WPARAM(vk), lParam);
}

void PostMouse(UINT message, int x, int y) {
    if (message == WM_MOUSEMOVE) SetCursorPos(x, y);
    HWND top = TopLevelAt(x, y);
    if (!top) return;
    HWND target = ChildAt(top, x, y);
    Window* w = FindWindowData(target);
    RECT c = ClientRectOnScreen(*w);
    // The window may choose its cursor before the move is queued. This handler runs at once and
    // can destroy the target, so the target is checked again before posting.
    if (message == WM_MOUSEMOVE)
        SendMessage(target, WM_SETCURSOR, WPARAM(target), MAKELPARAM(HTCLIENT, int(message)));
    if (!IsWindow(target)) return;
    WPARAM buttons = 0;
    if (keys[VK_LBUTTON] < 0) buttons |= MK_LBUTTON;
    if (keys[VK_RBUTTON] < 0) buttons |= MK_RBUTTON;
    // Positions are relative to the client area: screen point (110, 60) over a client area at
    // (100, 50) is sent as (10, 10).
    PostMessage(target, message, buttons, MAKELPARAM(x - c.left, y - c.top));
}

HWND TopLevelOf(HWND hwnd) {
    while (hwnd && (GetWindowStyle(hwnd) & WS_CHILD) && GetParent(hwnd)) hwnd = GetParent(hwnd);
    return hwnd;
}

UINT KeyMessageFor(bool down, int vk, bool altHeld, bool ctrlHeld) {
    bool system = !ctrlHeld && (altHeld || vk == VK_MENU || vk == VK_F10);
    if (system) return down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    return down ? WM_KEYDOWN : WM_KEYUP;
}

DWORD JoystickAxisPosition(long value) {
    const long v = std::clamp(value, -32768L, 32767L);
    if (v <= 0) return DWORD((v + 32768) * long(JoystickCenter) / 32768);
    return DWORD(JoystickCenter + v * long(JoystickMax - JoystickCenter) / 32767);
}

void PostActivate(bool active) {
    if (active == appActive) return;
    // Stored before the messages go out, so a handler that leads back here already finds the new
    // state.
    appActive = active;
    for (HWND h : TopLevelWindows()) SendMessage(h, WM_ACTIVATEAPP, active ? TRUE : FALSE, 0);
}

void PostCloseRequest(HWND hwnd) { PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); }

void ClickControl(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    if (!control) return;
    // ButtonProc needs both the press and the release to make a click. Since they go through the
    // queue, the click happens later, and a disabled button ignores it.
    PostMessage(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
    PostMessage(control, WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
}

void PressCloseBox(HWND dialog) {
    PostMessage(dialog, WM_NCLBUTTONDOWN, HTCLOSE, 0);
    PostMessage(dialog, WM_NCLBUTTONUP, HTCLOSE, 0);
}

// Calls are counted: after two hides from 0 the count is -2, and it takes two shows to bring the
// cursor back.
int ShowCursor(BOOL show) {
    cursorCount += show ? 1 : -1;
    CurrentBackend().CursorShown(cursorCount >= 0 && currentCursor != nullptr);
    return cursorCount;
}

// A null cursor hides the pointer whatever the count. The old one is returned so that the caller
// can restore it.
HCURSOR SetCursor(HCURSOR c) {
    HCURSOR old = currentCursor;
    currentCursor = c;
    CurrentBackend().CursorShown(cursorCount >= 0 && c != nullptr);
    return old;
}

// Only cursors given by number are known; the number itself becomes the handle. A name gives null,
// which SetCursor treats as no cursor.
HCURSOR LoadCursor(HINSTANCE instance, const char* name) {
    return IS_INTRESOURCE(name) ? reinterpret_cast<HCURSOR>(std::uintptr_t(name)) : nullptr;
}

BOOL SetCursorPos(int x, int y) {
    RECT r = clipped ? clip : ScreenRect();
    // The last position lies one short of the right edge: 639 on a screen 640 wide. The max keeps
    // the upper bound from falling below the lower one in an empty rectangle, which std::clamp
    // does not allow.
    cursor.x = std::clamp<LONG>(x, r.left, std::max(r.left, r.right - 1));
    cursor.y = std::clamp<LONG>(y, r.top, std::max(r.top, r.bottom - 1));
    CurrentBackend().CursorMoved(cursor.x, cursor.y);
    return TRUE;
}

BOOL GetCursorPos(POINT* pt) {
    if (!pt) return FALSE;
    *pt = cursor;
    return TRUE;
}

// The rectangle is copied, and it takes effect with the next SetCursorPos; the cursor is not moved
// here. Null lifts the limit.
BOOL ClipCursor(const RECT* rect) {
    clipped = rect != nullptr;
    if (rect) clip = *rect;
    return TRUE;
}

BOOL GetClipCursor(RECT* rect) {
    if (!rect) return FALSE;
    *rect = clipped ? clip : ScreenRect();
    return TRUE;
}

// One state serves all windows, so hwnd plays no part. The previous state is returned for the
// caller to restore.
BOOL WINNLSEnableIME(HWND hwnd, BOOL enable) {
    BOOL previous = imeEnabled;
    imeEnabled = enable != 0;
    return previous;
}

BOOL WINNLSGetEnableStatus(HWND hwnd) { return imeEnabled; }

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: return CurrentBackend().DesktopSize().cx;
    case SM_CYSCREEN: return CurrentBackend().DesktopSize().cy;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CYCAPTION: return 19;
    // A metric not listed here reads as 0.
    default: return 0;
    }
}

}  // namespace pf
