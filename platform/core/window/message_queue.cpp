// The message queue, dispatching, and the default window procedure.
#include <algorithm>
#include <deque>

#include "platform/core/system/backend.h"
#include "platform/core/window/input.h"
#include "platform/core/window/window_table.h"
#include "platform/core/window/key_state.h"
#include "platform/core/sound/service.h"
#include "platform/system.h"

namespace pf {
namespace {

// Messages one pass of a modal loop dispatches at most.
constexpr int MaxModalDispatches = 256;

// Messages leave from the front. PostMessage appends, TranslateMessage puts a character at the
// front, and a filtered PeekMessage may take one from the middle.
std::deque<MSG> queue;
// PostQuitMessage sets this flag instead of queueing a message, so WM_QUIT can be built on demand
// and come last.
bool quitPosted = false;
int quitCode = 0;

// A null hwnd accepts messages for every window, and lo and hi both zero accept every message.
// Otherwise the range includes both ends, and the handle must be equal: a filter on a parent does
// not match its children.
bool Matches(const MSG& m, HWND hwnd, UINT lo, UINT hi) {
    if (hwnd && m.hwnd != hwnd) return false;
    if (lo == 0 && hi == 0) return true;
    return m.message >= lo && m.message <= hi;
}

// Stamps the time and cursor position at the moment of the call, so a WM_QUIT built by PeekMessage
// carries the time it was fetched.
MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{hwnd, message, wParam, lParam, GetTickCount(), {}};
    GetCursorPos(&m.pt);
    return m;
}

}  // namespace

void ResetMessageQueue() {
    queue.clear();
    quitPosted = false;
    quitCode = 0;
}

std::size_t QueuedMessageCount() { return queue.size() + (quitPosted ? 1 : 0); }

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null window is accepted; DispatchMessage later returns 0 for such a message without
    // calling a procedure.
    if (hwnd && !IsWindow(hwnd)) return FALSE;
    queue.push_back(Make(hwnd, message, wParam, lParam));
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    quitPosted = true;
    quitCode = exitCode;
}

// Calls the procedure directly, past the queue. The record is not touched after the call, because
// the procedure may have destroyed the window.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWindowData(hwnd);
    if (!w || !w->proc) return 0;
    return w->proc(hwnd, message, wParam, lParam);
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove) {
    // Pumping comes before the search, so input the backend posts now can be found by this same
    // call.
    CurrentBackend().Pump(false);
    sound::Service();
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        if (!Matches(*it, hwnd, filterMin, filterMax)) continue;
        *msg = *it;
        if (remove & PM_REMOVE) {
            // The message was copied out first, since erasing invalidates the iterator. Key state
            // follows removal only, so a mere peek leaves it unchanged.
            queue.erase(it);
            NoteKeyMessage(*msg);
        }
        return TRUE;
    }
    // The quit message comes once the queue holds nothing else.
    if (quitPosted && queue.empty() && !hwnd) {
        *msg = Make(nullptr, WM_QUIT, WPARAM(quitCode), 0);
        if (remove & PM_REMOVE) quitPosted = false;
        return TRUE;
    }
    return FALSE;
}

bool ModalLoopPass(HWND owner) {
    sound::Service();
    // A window that keeps posting to itself does not hold the loop for ever.
    for (int n = 0; n < MaxModalDispatches && !queue.empty(); ++n) {
        // Copied and popped before dispatch, because a handler may post messages or run a loop of
        // its own on this queue.
        MSG msg = queue.front();
        queue.pop_front();
        NoteKeyMessage(msg);
        // A character made here goes to the front, so the next turn dispatches it, and it counts
        // towards the limit.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    return !quitPosted && (!owner || IsWindow(owner));
}

BOOL WaitMessage() {
    if (!queue.empty() || quitPosted) return TRUE;
    return CurrentBackend().Pump(true);
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    // The result has three values: 1 for a message, 0 for WM_QUIT and -1 when the backend's pump
    // fails. As -1 is also nonzero, a loop must test for greater than zero.
    while (!PeekMessage(msg, hwnd, filterMin, filterMax, PM_REMOVE))
        if (!CurrentBackend().Pump(true)) return -1;
    return msg->message != WM_QUIT;
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    int vk = int(msg->wParam);
    int ch = 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    // Key codes of letters equal their capitals: 65 gives 'A' with Shift and 65 + 32 = 97, 'a',
    // without.
    if (vk >= 'A' && vk <= 'Z') ch = shift ? vk : vk + 32;
    else if ((vk >= '0' && vk <= '9') || vk == VK_SPACE || vk == VK_RETURN || vk == VK_BACK ||
             vk == VK_ESCAPE || vk == VK_TAB)
        ch = vk;
    if (!ch) return FALSE;
    UINT charMsg = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // Placed at the front so the character directly follows its key, ahead of input already
    // waiting.
    queue.push_front(Make(msg->hwnd, charMsg, WPARAM(ch), msg->lParam));
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg) {
    if (!msg || !msg->hwnd) return 0;
    return SendMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of a system command are reserved for the system, so 0xF062 still
        // counts as SC_CLOSE (0xF060).
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            return 0;
        case SC_MINIMIZE:
            ShowWindow(hwnd, SW_MINIMIZE);
            return 0;
        case SC_RESTORE:
            ShowWindow(hwnd, SW_RESTORE);
            return 0;
        default:
            return 0;
        }
    case WM_SYSKEYDOWN:
        // Alt+F4 asks the top-level window to close.
        if (wParam == WPARAM(VK_F1 + 3) && (lParam & (1 << 29))) {
            // The climb ends at the first window without WS_CHILD, so an owned dialog closes
            // itself and not its owner.
            HWND top = hwnd;
            while (GetParent(top) && (GetWindowStyle(top) & WS_CHILD)) top = GetParent(top);
            PostMessage(top, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_NCLBUTTONDOWN:
        if (wParam == HTCLOSE) SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        return 0;
    case WM_SETCURSOR:
        if (Window* w = FindWindowData(hwnd); w && LOWORD(lParam) == HTCLIENT && w->cursor)
            SetCursor(w->cursor);
        return 0;
    case WM_SETTEXT: {
        Window* w = FindWindowData(hwnd);
        if (!w) return FALSE;
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        CurrentBackend().WindowChanged(hwnd);
        return TRUE;
    }
    case WM_GETTEXTLENGTH: {
        Window* w = FindWindowData(hwnd);
        return w ? LRESULT(w->text.size()) : 0;
    }
    case WM_GETTEXT: {
        Window* w = FindWindowData(hwnd);
        char* buffer = reinterpret_cast<char*>(lParam);
        if (!w || !buffer || wParam == 0) return 0;
        // wParam counts the terminator: a size of 5 with the text "Settings" copies "Sett", ends
        // it with a zero and returns 4.
        std::size_t n = std::min<std::size_t>(w->text.size(), wParam - 1);
        w->text.copy(buffer, n);
        buffer[n] = '\0';
        return LRESULT(n);
    }
    default:
        return 0;
    }
}

}  // namespace pf
