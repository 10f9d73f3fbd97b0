// The program's top-level windows as SDL windows, and the cursor.
#include "platform/sdl/desktop_backend.h"

#include <cstring>

#include "platform/core/window/window_table.h"
#include "platform/dialog.h"
#include "platform/run.h"
#include "platform/sdl/deliver.h"
#include "platform/sdl/dialog_view.h"
#include "platform/sdl/window_icon.h"
#include "platform/sdl/x11_hints.h"

namespace pf::sdl {

RECT ClientOnScreen(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    // The client rectangle starts at 0,0, so right and bottom are its size: a 640 by 480 client at
    // 100,50 gives 100,50,740,530.
    return RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

SDL_Surface* DesktopBackend::Icon() {
    // The flag, not the pointer, marks the attempt, so an icon that came back null is not loaded
    // again.
    if (!iconLoaded_) {
        icon_ = LoadMainIcon();
        iconLoaded_ = true;
    }
    return icon_;
}

std::unique_ptr<View> DesktopBackend::OpenScreenView(HWND hwnd, int cmd, std::string& error) {
    ScreenSpec spec;
    spec.hwnd = hwnd;
    spec.icon = Icon();
    spec.topmost = IsTopmost(hwnd) != 0;
    spec.minimised = cmd == SW_SHOWMINIMIZED || cmd == SW_MINIMIZE || IsIconic(hwnd);
    char title[256] = {};
    GetWindowText(hwnd, title, int(sizeof title));
    spec.title = SjisToUtf8(title);
    RECT client = ClientOnScreen(hwnd);
    spec.place = SDL_Rect{int(client.left), int(client.top), int(client.right - client.left),
                          int(client.bottom - client.top)};
    SIZE screen = DesktopSize();
    // WS_CAPTION is two bits, one of them WS_BORDER, so both are tested; a merely bordered window
    // is not captioned.
    bool captioned = (GetWindowStyle(hwnd) & WS_CAPTION) == WS_CAPTION;
    // DesktopSize is the set mode while there is one: after a switch to 640 by 480, a captionless
    // window with that client area at 0,0 covers the screen and is placed on the display's real
    // bounds.
    bool covers = client.left <= 0 && client.top <= 0 && client.right >= screen.cx &&
                  client.bottom >= screen.cy;
    if (hostWindow_ && !hostOwner_ && hwnd == MainWindowOfApp()) {
        spec.kind = ScreenKind::Host;
        spec.host = hostWindow_;
        hostOwner_ = hwnd;
    } else if (captioned) {
        spec.kind = ScreenKind::Framed;
    } else if (covers) {
        spec.kind = ScreenKind::FullScreen;
        spec.minimised = false;
        SDL_GetDisplayBounds(0, &spec.place);
    } else {
        spec.kind = ScreenKind::Plain;
    }
    return ScreenView::Open(spec, error);
}

void DesktopBackend::OpenView(HWND hwnd, int cmd) {
    std::string error;
    std::unique_ptr<View> view;
    if (IsDialogWindow(hwnd)) view = DialogView::Open(hwnd, Icon(), error);
    else view = OpenScreenView(hwnd, cmd, error);
    if (!view) {
        SDL_Log("%s: %s", pf::ProgramName(), error.c_str());
        return;
    }
    views_[hwnd] = std::move(view);
    UpdateSources();
    ApplyCursor();
}

void DesktopBackend::WindowShown(HWND hwnd, int cmd) {
    auto it = views_.find(hwnd);
    if (it == views_.end()) {
        if (cmd != SW_HIDE) OpenView(hwnd, cmd);
        return;
    }
    auto* screen = dynamic_cast<ScreenView*>(it->second.get());
    if (screen && screen->Kind() == ScreenKind::Host) return;
    SDL_Window* w = it->second->Window();
    switch (cmd) {
    case SW_HIDE: SDL_HideWindow(w); break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        if (!CanMinimise(w)) {
            SDL_HideWindow(w);
            break;
        }
        SDL_ShowWindow(w);
        SDL_MinimizeWindow(w);
        break;
    case SW_SHOWMAXIMIZED:
        SDL_ShowWindow(w);
        SDL_MaximizeWindow(w);
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        SDL_ShowWindow(w);
        SDL_RestoreWindow(w);
        SDL_RaiseWindow(w);
        break;
    default:
        SDL_ShowWindow(w);
        break;
    }
}

void DesktopBackend::WindowDestroyed(HWND hwnd) {
    if (views_.erase(hwnd) == 0) return;
    // Lets a main window shown later take over the host's window.
    if (hwnd == hostOwner_) hostOwner_ = nullptr;
    ApplyCursor();
}

void DesktopBackend::WindowChanged(HWND hwnd) {
    auto it = views_.find(TopLevelOf(hwnd));
    if (it == views_.end()) return;
    it->second->Changed();
    UpdateSources();
}

// Cursor

void DesktopBackend::CursorMoved(int x, int y) {
    // Moves that follow the user's pointer, and moves inside a host's window, stay put.
    if (PostingPointer || hostId_) return;
    ScreenView* s = MainScreen();
    // With no screen view there is no window to warp the pointer in, so the move is dropped.
    if (!s) return;
    POINT p = s->WindowPointOf(x, y);
    SDL_WarpMouseInWindow(s->Window(), int(p.x), int(p.y));
}

void DesktopBackend::CursorShown(bool shown) {
    cursorWanted_ = shown;
    ApplyCursor();
}

// The cursor is hidden over the full-screen show and wherever the program hides
// it; a message box always has one. A host's window keeps its own.
void DesktopBackend::ApplyCursor() {
    bool fullScreen = false;
    for (auto& [hwnd, view] : views_)
        if (auto* s = dynamic_cast<ScreenView*>(view.get()); s && s->Kind() == ScreenKind::FullScreen)
            fullScreen = true;
    bool visible = inMessageBox_ || hostId_ || (cursorWanted_ && !fullScreen);
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

}  // namespace pf::sdl
