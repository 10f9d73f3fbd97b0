// The desktop backend's pump: SDL events to the core's input, stop signals,
// and activation from the keyboard focus.
#include "platform/sdl/desktop_backend.h"

#include <algorithm>

#include "platform/core/sound/service.h"
#include "platform/core/system/stop_signals.h"
#include "platform/sdl/deliver.h"
#include "platform/sdl/dialog_view.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/x11_host_window.h"

namespace pf::sdl {

View* DesktopBackend::ViewOfWindow(Uint32 windowId) {
    for (auto& [hwnd, view] : views_)
        if (SDL_GetWindowID(view->Window()) == windowId) return view.get();
    return nullptr;
}

void DesktopBackend::HandleKey(const SDL_KeyboardEvent& e) {
    int vk = VirtualKeyOf(e.keysym.sym, e.keysym.scancode);
    bool down = e.type == SDL_KEYDOWN;
    UINT message = KeyMessageFor(down, vk, (e.keysym.mod & KMOD_ALT) != 0,
                                      (e.keysym.mod & KMOD_CTRL) != 0);
    DeliverKey(message, vk, down && e.repeat);
}

void DesktopBackend::FocusLost() {
    if (!SDL_GetKeyboardFocus()) focusLossAt_ = std::max<Uint32>(SDL_GetTicks() + FocusLossDelay, 1);
}

void DesktopBackend::SettleActivation() {
    if (!focusLossAt_ || !SDL_TICKS_PASSED(SDL_GetTicks(), focusLossAt_)) return;
    focusLossAt_ = 0;
    if (!SDL_GetKeyboardFocus() && !hostId_) DeliverActivate(false);
}

void DesktopBackend::HandleWindowEvent(const SDL_WindowEvent& e, bool modal) {
    View* view = ViewOfWindow(e.windowID);
    if (!view) return;
    auto* screen = dynamic_cast<ScreenView*>(view);
    HWND hwnd = nullptr;
    for (auto& [h, v] : views_)
        if (v.get() == view) hwnd = h;
    switch (e.event) {
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        view->Redraw();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        focusLossAt_ = 0;
        if (!hostId_) DeliverActivate(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        FocusLost();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // Minimised by the user, not as the program showed it.
        if (screen && !IsIconic(hwnd) && !hostId_) {
            screen->SetUserMinimised(true);
            DeliverActivate(false);
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
        if (screen && screen->UserMinimised()) {
            screen->SetUserMinimised(false);
            DeliverActivate(true);
        }
        break;
    case SDL_WINDOWEVENT_CLOSE:
        if (!modal) view->CloseBox();
        break;
    default:
        break;
    }
}

void DesktopBackend::Handle(const SDL_Event& e, bool modal) {
    switch (e.type) {
    case SDL_WINDOWEVENT:
        HandleWindowEvent(e.window, modal);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (!modal) HandleKey(e.key);
        break;
    case SDL_MOUSEMOTION:
        if (View* v = ViewOfWindow(e.motion.windowID); v && !modal) v->Pointer(e);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (View* v = ViewOfWindow(e.button.windowID); v && !modal) v->Pointer(e);
        break;
    case SDL_SYSWMEVENT:
        if (hostId_ && !hostGone_ && IsHostWindowGone(e, hostId_)) {
            hostGone_ = true;
            DeliverCloseRequest(hostOwner_ ? hostOwner_ : MainWindowOfApp());
        }
        if (bool down; unmappedKeys_.Dropped(e, down) && !modal)
            DeliverKey(down ? WM_KEYDOWN : WM_KEYUP, KeyWithoutCode, false);
        break;
    default:
        break;
    }
}

// SDL's pump runs when X events came, for a while after any came (SDL acts
// on some of them later: focus changes), and now and then regardless;
// between frames the connection is looked at once a millisecond at most.
bool DesktopBackend::PumpDue() {
    constexpr Uint64 AfterEventsMs = 500, AnywayMs = 250;
    const Uint64 now = SDL_GetTicks64();
    if (!xEvents_.Watching()) {
        if (hostWindow_) xEvents_.Watch(hostWindow_);
        else if (!views_.empty()) xEvents_.Watch(views_.begin()->second->Window());
        if (!xEvents_.Watching()) return true;
    }
    if (now - lastPump_ >= AnywayMs || now - lastEvents_ < AfterEventsMs) return true;
    if (now == lastLook_) return false;
    lastLook_ = now;
    if (!xEvents_.EventsWaiting()) return false;
    lastEvents_ = now;
    return true;
}

void DesktopBackend::DrainEvents() {
    if (PumpDue()) {
        SDL_PumpEvents();
        lastPump_ = SDL_GetTicks64();
    }
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Handle(e, false);
}

void DesktopBackend::AfterEvents() {
    if (HWND main = MainWindowOfApp(); main && TakeStopRequest())
        DeliverCloseRequest(main);
    SettleActivation();
}

// Dialogs are drawn again once the program has handled the input they got
// (focus and check marks move without a change notice).
void DesktopBackend::RedrawDialogs() {
    if (!dialogsStale_) return;
    dialogsStale_ = false;
    for (auto& [hwnd, view] : views_)
        if (dynamic_cast<DialogView*>(view.get())) view->Redraw();
}

bool DesktopBackend::Pump(bool wait) {
    if (wait) RedrawDialogs();
    std::size_t queued = QueuedMessageCount();
    InputDelivered = false;
    DrainEvents();
    AfterEvents();
    while (wait && !InputDelivered && QueuedMessageCount() == queued) {
        // Short waits, so that stop signals and due deactivations are seen.
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, sound::WaitSliceMs())) {
            Handle(e, false);
            DrainEvents();
        }
        AfterEvents();
        sound::Service();  // the music is topped up while the loop waits
    }
    dialogsStale_ = dialogsStale_ || InputDelivered;
    return true;
}

}  // namespace pf::sdl
