// Window classes and windows.
#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <strings.h>

#include "platform/core/system/backend.h"
#include "platform/core/window/input.h"
#include "platform/core/window/window_table.h"

namespace pf {
namespace {

// Keeps the registered classes and the table of windows, and carries out the calls that create,
// place, show and destroy them. A handle is simply an index into the table, turned into a record
// by FindWindowData, which gives null once the window is dead. Creation resolves the class to a
// procedure, adds the record and then sends the first messages; destruction sends the last ones
// and clears the record. A procedure may destroy its own window during a message, so records are
// looked up again after sending.
struct ClassData {
    WNDCLASS wc;
    std::string menuName;
};

// Orders names without regard to case, so "Button" and "BUTTON" are one key, both for lookup and
// for refusing duplicates.
struct CaseLess {
    bool operator()(const std::string& a, const std::string& b) const {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

std::map<std::string, ClassData, CaseLess> classes;
// A deque keeps references to its elements valid when one is appended, so a Window pointer
// survives the creation of other windows. Slots are not reused before ResetWindowTable, so a stale
// handle cannot come to name a newer window.
std::deque<Window> windows(1);  // slot 0 is never a window
// May be left naming a dead window, so read it through ActiveTopLevel, which checks it.
HWND active = nullptr;
WORD nextAtom = 0xC000;

HWND HandleOf(std::size_t index) { return reinterpret_cast<HWND>(std::uintptr_t(index)); }
std::size_t IndexOf(HWND hwnd) { return std::size_t(reinterpret_cast<std::uintptr_t>(hwnd)); }

// Border widths of a captioned window: the metrics added once each, as the
// client-size arithmetic of a captioned window assumes.
RECT CaptionInsets() {
    // The halves add up to the exact sum even when it is odd: a side of 7 gives left 3 and right
    // 4.
    int side = GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXEDGE) +
               GetSystemMetrics(SM_CXDLGFRAME);
    int bottom = GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CYEDGE) +
                 GetSystemMetrics(SM_CYDLGFRAME);
    RECT r;
    r.left = side / 2;
    r.right = side - r.left;
    // The caption height belongs wholly to the top. With a caption of 19 and a bottom sum of 7,
    // top is 22 and bottom 4, together 26.
    r.top = GetSystemMetrics(SM_CYCAPTION) + bottom / 2;
    r.bottom = bottom - bottom / 2;
    return r;
}

}  // namespace

Window* FindWindowData(HWND hwnd) {
    std::size_t i = IndexOf(hwnd);
    // Rejects null, values beyond the table and slots whose window has been destroyed.
    if (i == 0 || i >= windows.size() || !windows[i].alive) return nullptr;
    return &windows[i];
}

void ResetWindowTable() {
    // Puts the unused slot 0 back. Numbering restarts at 1, so handles kept from before the reset
    // may name new windows.
    windows.assign(1, Window{});
    classes.clear();
    active = nullptr;
}

RECT ClientRectOnScreen(const Window& w) {
    RECT r{w.rect.left + w.insets.left, w.rect.top + w.insets.top, w.rect.right - w.insets.right,
           w.rect.bottom - w.insets.bottom};
    // Only a child adds its parent's client origin, recursively up to a top-level window. A child
    // at 10, 20 in a parent whose client area starts at 103, 122 lands at 113, 142. An owned
    // top-level window is already in screen coordinates.
    if (Window* p = FindWindowData(w.parent); p && (w.style & WS_CHILD)) {
        RECT pc = ClientRectOnScreen(*p);
        r.left += pc.left;
        r.right += pc.left;
        r.top += pc.top;
        r.bottom += pc.top;
    }
    return r;
}

WORD RegisterClass(const WNDCLASS* wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || IS_INTRESOURCE(wc->lpszClassName))
        return 0;
    // A second registration under the same name fails. Names of built-in controls are not checked
    // here, and CreateWindowEx looks in this map first, so a registered class takes precedence
    // over a control.
    if (classes.count(wc->lpszClassName)) return 0;
    ClassData data{*wc, wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName) ? wc->lpszMenuName : ""};
    classes[wc->lpszClassName] = data;
    return nextAtom++;
}

// Only adds the record and links a child to its parent. It sends no message and does not tell the
// backend; that is left to the caller.
HWND CreateWindowInternal(const char* className, WNDPROC proc, const char* text, DWORD style,
                          DWORD exStyle, RECT outer, HWND parent, int controlId) {
    Window w;
    w.alive = true;
    w.className = className;
    w.proc = proc;
    w.text = text ? text : "";
    w.style = style;
    w.exStyle = exStyle;
    w.rect = outer;
    w.parent = parent;
    w.controlId = controlId;
    w.topmost = (exStyle & WS_EX_TOPMOST) != 0;
    // WS_CAPTION consists of two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared. A
    // window with just a border gets no insets.
    if ((style & WS_CAPTION) == WS_CAPTION && !(style & WS_CHILD)) w.insets = CaptionInsets();
    windows.push_back(w);
    HWND hwnd = HandleOf(windows.size() - 1);
    // Owned top-level windows are not listed here; DestroyWindow finds them by scanning the table.
    if (Window* p = FindWindowData(parent); p && (style & WS_CHILD)) p->children.push_back(hwnd);
    return hwnd;
}

HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU menu,
                    HINSTANCE instance, void* param) {
    if (!className || IS_INTRESOURCE(className)) return nullptr;
    WNDPROC proc = nullptr;
    HCURSOR cursor = nullptr;
    HICON icon = nullptr;
    if (auto it = classes.find(className); it != classes.end()) {
        proc = it->second.wc.lpfnWndProc;
        cursor = it->second.wc.hCursor;
        icon = it->second.wc.hIcon;
    } else {
        proc = ControlClassProc(className);
    }
    if (!proc) return nullptr;
    if ((style & WS_CHILD) && !FindWindowData(parent)) return nullptr;
    // A default x or width also replaces its partner, so y or height is ignored in that case.
    if (x == CW_USEDEFAULT) x = y = 0;
    if (width == CW_USEDEFAULT) width = height = 0;
    // For a child the menu argument carries the control id, by which GetDlgItem finds it.
    int id = (style & WS_CHILD) ? int(reinterpret_cast<std::intptr_t>(menu)) : 0;
    HWND hwnd = CreateWindowInternal(className, proc, windowName, style, exStyle,
                                     RECT{x, y, x + width, y + height}, parent, id);
    Window* w = FindWindowData(hwnd);
    w->cursor = cursor;
    w->icon = icon;
    // The cursor and icon are set before this, so the handler finds the record complete. Returning
    // -1 refuses the window.
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(param)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!(style & WS_CHILD)) CurrentBackend().WindowCreated(hwnd);
    RECT c;
    GetClientRect(hwnd, &c);
    SendMessage(hwnd, WM_SIZE, 0, MAKELPARAM(c.right, c.bottom));
    if (Window* ww = FindWindowData(hwnd)) {
        RECT sc = ClientRectOnScreen(*ww);
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(sc.left, sc.top));
    }
    if (style & WS_VISIBLE) {
        // A WM_CREATE handler may already have shown the window. Clearing the flag makes
        // ShowWindow treat this as a first showing and send WM_SHOWWINDOW.
        if (Window* ww = FindWindowData(hwnd)) ww->visible = false;
        ShowWindow(hwnd, SW_SHOW);
    }
    return FindWindowData(hwnd) ? hwnd : nullptr;
}

BOOL DestroyWindow(HWND hwnd) {
    Window* w = FindWindowData(hwnd);
    // The flag stops recursion when a WM_DESTROY handler calls DestroyWindow on the same window
    // again.
    if (!w || w->destroying) return FALSE;
    w->destroying = true;
    bool topLevel = !(w->style & WS_CHILD);
    // Saved now because the record is cleared before activation is passed on.
    HWND owner = w->parent;
    if (topLevel && w->visible) CurrentBackend().WindowDestroyed(hwnd);
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    // A copy is needed, since each destroyed child erases itself from the parent's own list. The
    // parent gets WM_DESTROY before its children go and WM_NCDESTROY after them.
    std::vector<HWND> kids = FindWindowData(hwnd) ? FindWindowData(hwnd)->children : std::vector<HWND>{};
    for (HWND child : kids) DestroyWindow(child);
    // Owned top-level windows go with their owner.
    for (std::size_t i = 1; i < windows.size(); ++i)
        if (windows[i].alive && windows[i].parent == hwnd && !(windows[i].style & WS_CHILD))
            DestroyWindow(HandleOf(i));
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    // The handle stays valid through WM_NCDESTROY; only the reset below makes it dead.
    if (Window* ww = FindWindowData(hwnd)) {
        if (Window* p = FindWindowData(ww->parent)) {
            auto& c = p->children;
            c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
            if (p->focus == hwnd) p->focus = nullptr;
        }
        *ww = Window{};
    }
    if (active == hwnd) {
        active = nullptr;
        // The owner comes first. Without one, the loop runs to its end, so the newest visible
        // top-level window wins.
        if (FindWindowData(owner)) active = owner;
        else
            for (HWND h : TopLevelWindows())
                if (FindWindowData(h)->visible) active = h;
    }
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return FindWindowData(hwnd) != nullptr; }

void ActivateWindow(HWND hwnd) {
    Window* w = FindWindowData(hwnd);
    if (!w || (w->style & WS_CHILD)) return;
    active = hwnd;
}

HWND ActiveTopLevel() { return FindWindowData(active) ? active : nullptr; }
HWND GetActiveWindow() { return ActiveTopLevel(); }
BOOL SetForegroundWindow(HWND hwnd) {
    ActivateWindow(hwnd);
    return IsWindow(hwnd);
}

BOOL ShowWindow(HWND hwnd, int cmd) {
    Window* w = FindWindowData(hwnd);
    if (!w) return FALSE;
    BOOL wasVisible = w->visible;
    w->visible = cmd != SW_HIDE;
    // A minimised window still counts as visible; the two flags are separate.
    if (cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE) w->minimized = true;
    if (cmd == SW_RESTORE || cmd == SW_SHOWNORMAL || cmd == SW_SHOWMAXIMIZED) w->minimized = false;
    if (w->style & WS_CHILD) return wasVisible;
    if (cmd == SW_HIDE) {
        CurrentBackend().WindowShown(hwnd, cmd);
        return wasVisible;
    }
    if (!wasVisible) SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
    // The WM_SHOWWINDOW handler may have destroyed the window, in which case the backend must not
    // be told of it.
    if (!FindWindowData(hwnd)) return wasVisible;
    CurrentBackend().WindowShown(hwnd, cmd);
    if (cmd != SW_MINIMIZE) {
        ActivateWindow(hwnd);
        PostActivate(true);
    }
    return wasVisible;
}

BOOL UpdateWindow(HWND hwnd) { return IsWindow(hwnd); }

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = FindWindowData(hwnd);
    if (!w) return FALSE;
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == HWND_TOPMOST) w->topmost = true;
        if (insertAfter == HWND_NOTOPMOST) w->topmost = false;
    }
    bool moved = false;
    if (!(flags & SWP_NOMOVE)) {
        // The size is carried over: a rectangle 10, 10, 110, 60 moved to 50, 20 becomes 50, 20,
        // 150, 70.
        LONG wdt = w->rect.right - w->rect.left, hgt = w->rect.bottom - w->rect.top;
        w->rect = RECT{x, y, x + wdt, y + hgt};
        moved = true;
    }
    if (!(flags & SWP_NOSIZE)) {
        // Measured from the left and top just set, so moving and resizing combine in one call.
        w->rect.right = w->rect.left + cx;
        w->rect.bottom = w->rect.top + cy;
    }
    CurrentBackend().WindowChanged(hwnd);
    if (moved) {
        RECT sc = ClientRectOnScreen(*w);
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(sc.left, sc.top));
    }
    if (flags & SWP_SHOWWINDOW) ShowWindow(hwnd, SW_SHOW);
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER);
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    Window* w = FindWindowData(hwnd);
    if (!w || !rect) return FALSE;
    // Only the size is kept, so right and bottom are the client width and height.
    RECT sc = ClientRectOnScreen(*w);
    *rect = RECT{0, 0, sc.right - sc.left, sc.bottom - sc.top};
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    Window* w = FindWindowData(hwnd);
    if (!w || !rect) return FALSE;
    *rect = w->rect;
    if (Window* p = FindWindowData(w->parent); p && (w->style & WS_CHILD)) {
        RECT pc = ClientRectOnScreen(*p);
        *rect = RECT{rect->left + pc.left, rect->top + pc.top, rect->right + pc.left,
                     rect->bottom + pc.top};
    }
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* pt) {
    Window* w = FindWindowData(hwnd);
    if (!w || !pt) return FALSE;
    RECT sc = ClientRectOnScreen(*w);
    pt->x += sc.left;
    pt->y += sc.top;
    return TRUE;
}

BOOL IsIconic(HWND hwnd) {
    Window* w = FindWindowData(hwnd);
    return w && w->minimized;
}
BOOL IsWindowVisible(HWND hwnd) {
    Window* w = FindWindowData(hwnd);
    return w && w->visible;
}
BOOL IsTopmost(HWND hwnd) {
    Window* w = FindWindowData(hwnd);
    return w && w->topmost;
}
LONG GetWindowStyle(HWND hwnd) {
    Window* w = FindWindowData(hwnd);
    return w ? LONG(w->style) : 0;
}

BOOL SetWindowText(HWND hwnd, const char* text) {
    // Goes through the window's procedure, which can intercept the text before DefWindowProc
    // stores it.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}
int GetWindowText(HWND hwnd, char* buffer, int size) {
    return int(SendMessage(hwnd, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(buffer)));
}

// Also returns the owner of a top-level window, so callers that want a true parent must check
// WS_CHILD as well.
HWND GetParent(HWND hwnd) {
    Window* w = FindWindowData(hwnd);
    return w && FindWindowData(w->parent) ? w->parent : nullptr;
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* d = FindWindowData(dialog);
    if (!d) return nullptr;
    // DestroyWindow removes dead children from this list, so the lookup needs no null check. With
    // duplicate ids the oldest child wins.
    for (HWND c : d->children)
        if (FindWindowData(c)->controlId == id) return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Window* w = FindWindowData(hwnd);
    return w ? w->controlId : 0;
}

// Focus is remembered per parent, and the previous focus within that parent is returned. No focus
// messages are sent.
HWND SetFocus(HWND hwnd) {
    Window* w = FindWindowData(hwnd);
    if (!w) return nullptr;
    Window* p = FindWindowData(w->parent);
    if (!p) return nullptr;
    HWND old = p->focus;
    p->focus = hwnd;
    return old;
}

HWND GetFocus() {
    HWND top = ActiveTopLevel();
    if (!top) return nullptr;
    Window* w = FindWindowData(top);
    // With no living focus recorded, the keyboard belongs to the top-level window itself.
    return FindWindowData(w->focus) ? w->focus : top;
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window* w = FindWindowData(hwnd);
    if (!w) return FALSE;
    // As in Win32, the result tells whether the window was disabled before, not whether the call
    // succeeded.
    BOOL wasDisabled = !w->enabled;
    w->enabled = enable != 0;
    return wasDisabled;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    if (!IsWindow(hwnd)) return FALSE;
    CurrentBackend().WindowChanged(hwnd);
    return TRUE;
}

std::vector<HWND> TopLevelWindows() {
    std::vector<HWND> out;
    // Slots are filled in creation order and not reused, so this scan gives the oldest first.
    for (std::size_t i = 1; i < windows.size(); ++i)
        if (windows[i].alive && !(windows[i].style & WS_CHILD)) out.push_back(HandleOf(i));
    return out;
}

std::vector<HWND> ChildWindows(HWND hwnd) {
    Window* w = FindWindowData(hwnd);
    return w ? w->children : std::vector<HWND>{};
}

const char* GetClassNameOf(HWND hwnd) {
    Window* w = FindWindowData(hwnd);
    // The pointer refers to the record's own string, so do not keep it past the window's
    // destruction.
    return w ? w->className.c_str() : "";
}

HWND MainWindowOfApp() {
    for (HWND h : TopLevelWindows())
        if (!IsDialogWindow(h)) return h;
    return nullptr;
}

}  // namespace pf
