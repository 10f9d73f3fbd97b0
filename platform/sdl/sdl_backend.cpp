// The SDL2 desktop backend: the program's windows as real windows, frames
// scaled to the screen, device input into the core's queue.
#include <SDL.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>

#include "platform/core/backend.h"
#include "platform/dialog.h"
#include "platform/headless/png_writer.h"
#include "platform/sdl/beep.h"
#include "platform/sdl/deliver.h"
#include "platform/sdl/dialog_view.h"
#include "platform/sdl/host_window.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/message_box.h"
#include "platform/sdl/screen_view.h"
#include "platform/sdl/stop_signals.h"
#include "platform/sdl/window_icon.h"
#include "platform/sdl/x11_hints.h"

namespace pf {
namespace {

using sdl::DialogView;
using sdl::ScreenKind;
using sdl::ScreenView;
using sdl::View;

// Focus that leaves all of our windows counts as deactivation only when it
// stays away this long (focus moving between our own windows passes through
// "none" for a moment).
constexpr Uint32 FocusLossDelay = 150;
// Reads of a virtual clock without a frame between them after which it moves on.
constexpr unsigned ReadsPerIdleMs = 10000;

// Decides in OpenView which kind of view a window gets. Either sign is enough: a dialog template
// of its own, or the class name "#32770", which Windows gives its dialogs.
bool IsDialog(HWND hwnd) {
    return GetDialogTemplate(hwnd) != nullptr || std::strcmp(GetClassNameOf(hwnd), "#32770") == 0;
}

// Views are kept per top-level window, so a child control is followed up to the window that holds
// it. A window without WS_CHILD stops the climb even when it has a parent, and null comes back as
// null.
HWND TopLevelOf(HWND hwnd) {
    while (hwnd && (GetWindowStyle(hwnd) & WS_CHILD) && GetParent(hwnd)) hwnd = GetParent(hwnd);
    return hwnd;
}

RECT ClientOnScreen(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    // A client rectangle starts at 0,0, so its right and bottom are the width and height. A
    // 640x480 client whose origin is at 100,80 gives {100, 80, 740, 560}.
    return RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

class SdlBackend final : public Backend {
public:
    bool Init(const Options& options, std::string& error);
    ~SdlBackend() override;

    DWORD Ticks() override;
    void Sleep(DWORD ms) override;
    std::int64_t Now() override;
    bool Pump(bool wait) override;

    SIZE DesktopSize() override;
    int DesktopBpp() override;
    bool SetDisplayMode(int width, int height, int bpp) override;
    void RestoreDisplayMode() override;
    void Present(const FrameView& frame) override;

    int MessageBox(HWND owner, const std::string& text, const std::string& caption,
                   UINT type) override;
    void Beep(UINT type) override;

    void WindowShown(HWND hwnd, int cmd) override;
    void WindowDestroyed(HWND hwnd) override;
    void WindowChanged(HWND hwnd) override;
    void CursorMoved(int x, int y) override;
    void CursorShown(bool shown) override;

private:
    void Handle(const SDL_Event& e, bool modal);
    void HandleWindowEvent(const SDL_WindowEvent& e, bool modal);
    void HandleKey(const SDL_KeyboardEvent& e);
    void DrainEvents();
    void AfterEvents();
    void FocusLost();
    void SettleActivation();
    void OpenView(HWND hwnd, int cmd);
    std::unique_ptr<View> OpenScreenView(HWND hwnd, int cmd, std::string& error);
    void UpdateSources();
    View* ViewOfWindow(Uint32 windowId);
    ScreenView* MainScreen();
    void ApplyCursor();
    SDL_Surface* Icon();
    void Record(const FrameView& frame);

    Options options_;
    bool videoStarted_ = false;
    Uint64 startTicks_ = 0;
    std::int64_t startTime_ = 0;
    // A view is made when its window is first shown and stays, even while hidden, until
    // WindowDestroyed erases it. A window whose view could not be opened has no entry.
    std::map<HWND, std::unique_ptr<View>> views_;
    unsigned long hostId_ = 0;
    SDL_Window* hostWindow_ = nullptr;
    HWND hostOwner_ = nullptr;  // the program's window drawn into the host's
    // Set once and never cleared: it stops drawing into the lost window and keeps the close
    // request from being sent twice.
    bool hostGone_ = false;
    SIZE hostSize_{};
    // The three values below count only while this is set; RestoreDisplayMode leaves them as they
    // were.
    bool modeSet_ = false;
    int modeWidth_ = 0, modeHeight_ = 0, modeBpp_ = 0;
    SDL_Surface* icon_ = nullptr;
    bool iconLoaded_ = false;
    bool cursorWanted_ = true;
    bool inMessageBox_ = false;
    Uint32 focusLossAt_ = 0;  // when a deactivation is due; 0 for none
    DWORD virtualTicks_ = 0;
    unsigned idleReads_ = 0;
    long framesPresented_ = 0;
    bool recordFailed_ = false;
};

bool SdlBackend::Init(const Options& options, std::string& error) {
    options_ = options;
    // The hints must be set before the video subsystem starts. SDL's own signal handling would
    // turn a stop signal into a quit event, which Handle ignores; AfterEvents asks for stop
    // requests instead.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // An id of 0 means that there is no host and is not a failure by itself. Failure is read from
    // the error text, so the caller has to pass it in empty.
    hostId_ = sdl::HostWindowId(options, error);
    if (!error.empty()) return false;
    // The host's window is an X window, so no other driver could draw into it.
    if (hostId_) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot start SDL video: ") + SDL_GetError();
        return false;
    }
    // Set as soon as the start has succeeded, so that the destructor shuts video down even when a
    // later step of Init fails.
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    bool invisible = driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"));
    // A driver that shows nothing is accepted only when the environment names a driver; otherwise
    // the program would run on unseen.
    if (invisible && !(asked && *asked)) {
        error = "no display to show windows on (is DISPLAY set?)";
        return false;
    }
    SDL_EnableScreenSaver();
    SDL_StopTextInput();
    if (hostId_) {
        int w = 0, h = 0;
        if (!sdl::HostWindowSize(hostId_, w, h, error) ||
            !(hostWindow_ = sdl::OpenHostWindow(hostId_, error)))
            return false;
        // Read once here; DesktopSize reports this size for as long as no display mode is set.
        hostSize_ = SIZE{w, h};
    }
    startTicks_ = SDL_GetTicks64();
    startTime_ = options.epochSet ? options.epoch : std::int64_t(std::time(nullptr));
    virtualTicks_ = options.tickStart;
    sdl::InstallStopSignals();
    return true;
}

SdlBackend::~SdlBackend() {
    // The views go first: their windows need the video subsystem, and the host's view draws into
    // hostWindow_, which it does not own.
    views_.clear();
    if (hostWindow_) SDL_DestroyWindow(hostWindow_);
    if (icon_) SDL_FreeSurface(icon_);
    sdl::CloseBeep();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    sdl::RestoreStopSignals();
}

// Clock

DWORD SdlBackend::Ticks() {
    // The virtual clock moves with frames and sleeps, so that runs do not depend on the machine's
    // speed. Without either, 9999 reads give the same value and the 10000th gives one millisecond
    // more.
    if (options_.virtualClock) {
        // A busy wait on the virtual clock between frames still ends.
        if (++idleReads_ >= ReadsPerIdleMs) {
            idleReads_ = 0;
            ++virtualTicks_;
        }
        return virtualTicks_;
    }
    // The cast wraps at 2^32 milliseconds, about 49.7 days, so two readings should be compared by
    // their unsigned difference.
    return DWORD(options_.tickStart + (SDL_GetTicks64() - startTicks_));
}

void SdlBackend::Sleep(DWORD ms) {
    // A virtual sleep returns at once and only moves the clock on.
    if (options_.virtualClock) virtualTicks_ += ms;
    else SDL_Delay(ms);
}

std::int64_t SdlBackend::Now() {
    // Runs on real time even with the virtual clock. Whole seconds are added to the start: an
    // epoch of 1000 gives 1002 after 2500 ms.
    return startTime_ + std::int64_t((SDL_GetTicks64() - startTicks_) / 1000);
}

// Events

View* SdlBackend::ViewOfWindow(Uint32 windowId) {
    for (auto& [hwnd, view] : views_)
        if (SDL_GetWindowID(view->Window()) == windowId) return view.get();
    return nullptr;
}

void SdlBackend::HandleKey(const SDL_KeyboardEvent& e) {
    int vk = sdl::VirtualKeyOf(e.keysym.sym, e.keysym.scancode);
    // A key without a virtual key code is dropped.
    if (!vk) return;
    bool down = e.type == SDL_KEYDOWN;
    UINT message = sdl::KeyMessageFor(down, vk, (e.keysym.mod & KMOD_ALT) != 0,
                                      (e.keysym.mod & KMOD_CTRL) != 0);
    sdl::DeliverKey(message, vk, down && e.repeat);
}

void SdlBackend::FocusLost() {
    // Nothing is scheduled when another of our windows already has the focus. The lower bound of 1
    // matters when the tick counter wraps: 4294967146 + 150 becomes 0, which would read as no
    // deactivation due.
    if (!SDL_GetKeyboardFocus()) focusLossAt_ = std::max<Uint32>(SDL_GetTicks() + FocusLossDelay, 1);
}

void SdlBackend::SettleActivation() {
    // The comparison holds across a wrap of the tick counter. The due time is cleared before
    // delivery, so one loss of focus deactivates at most once, and the focus is checked again in
    // case it came back.
    if (!focusLossAt_ || !SDL_TICKS_PASSED(SDL_GetTicks(), focusLossAt_)) return;
    focusLossAt_ = 0;
    if (!SDL_GetKeyboardFocus() && !hostId_) sdl::DeliverActivate(false);
}

void SdlBackend::HandleWindowEvent(const SDL_WindowEvent& e, bool modal) {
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
        // Cancels a pending deactivation, so moving between our own windows within the delay sends
        // the program no deactivation.
        focusLossAt_ = 0;
        if (!hostId_) sdl::DeliverActivate(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        FocusLost();
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        // Minimised by the user, not as the program showed it.
        if (screen && !IsIconic(hwnd) && !hostId_) {
            screen->SetUserMinimised(true);
            sdl::DeliverActivate(false);
        }
        break;
    case SDL_WINDOWEVENT_RESTORED:
        // Answers only a minimising that the user did; a restore that the program asked for sends
        // no activation from here.
        if (screen && screen->UserMinimised()) {
            screen->SetUserMinimised(false);
            sdl::DeliverActivate(true);
        }
        break;
    case SDL_WINDOWEVENT_CLOSE:
        if (!modal) view->CloseBox();
        break;
    default:
        break;
    }
}

// Pump calls this with modal false, a running message box with modal true. In modal use keys,
// pointer input and the close box are dropped, while redraws, focus changes and the loss of the
// host are still handled.
void SdlBackend::Handle(const SDL_Event& e, bool modal) {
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
        if (hostId_ && !hostGone_ && sdl::IsHostWindowGone(e, hostId_)) {
            hostGone_ = true;
            // Before a window has been placed in the host there is no owner, so the request goes
            // to the main window.
            sdl::DeliverCloseRequest(hostOwner_ ? hostOwner_ : MainWindowOfApp());
        }
        break;
    default:
        break;
    }
}

void SdlBackend::DrainEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, false);
}

void SdlBackend::AfterEvents() {
    // The main window is tested first, so a stop request that comes before there is one is not
    // taken until it can be delivered.
    if (HWND main = MainWindowOfApp(); main && sdl::TakeStopRequest())
        sdl::DeliverCloseRequest(main);
    SettleActivation();
}

bool SdlBackend::Pump(bool wait) {
    // Counted before the events are drained, so a message that this very drain queues already
    // keeps the loop below from waiting.
    std::size_t queued = QueuedMessageCount();
    sdl::InputDelivered = false;
    DrainEvents();
    AfterEvents();
    while (wait && !sdl::InputDelivered && QueuedMessageCount() == queued) {
        // Short waits, so that stop signals and due deactivations are seen.
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, 100)) {
            Handle(e, false);
            // The wait hands over a single event; the others that came with it are handled before
            // the loop tests its condition again.
            DrainEvents();
        }
        AfterEvents();
    }
    return true;
}

// Display

SIZE SdlBackend::DesktopSize() {
    if (modeSet_) return SIZE{modeWidth_, modeHeight_};
    if (hostId_) return hostSize_;
    // These values stand when SDL cannot tell the bounds.
    SDL_Rect bounds{0, 0, 640, 480};
    SDL_GetDisplayBounds(0, &bounds);
    return SIZE{bounds.w, bounds.h};
}

int SdlBackend::DesktopBpp() {
    if (modeSet_) return modeBpp_;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 32;
    int bytes = SDL_BYTESPERPIXEL(mode.format);
    // Padding counts as depth here: a format with 24 colour bits in 4 bytes gives 32. Below 3
    // bytes the bits are taken, so that a 15-bit format is not reported as 16.
    return bytes >= 3 ? bytes * 8 : SDL_BITSPERPIXEL(mode.format);
}

// No real mode switch: the mode's frames are scaled into the full-screen window.
bool SdlBackend::SetDisplayMode(int width, int height, int bpp) {
    // A refused mode leaves the current one in force.
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
    if (bpp != 16 && bpp != 24 && bpp != 32) return false;
    modeSet_ = true;
    modeWidth_ = width;
    modeHeight_ = height;
    modeBpp_ = bpp;
    UpdateSources();
    return true;
}

void SdlBackend::RestoreDisplayMode() {
    modeSet_ = false;
    UpdateSources();
}

ScreenView* SdlBackend::MainScreen() {
    // The main window may have no view or be a dialog; then the first screen view in handle order
    // serves, and null is returned if there is none.
    if (auto it = views_.find(MainWindowOfApp()); it != views_.end())
        if (auto* s = dynamic_cast<ScreenView*>(it->second.get())) return s;
    for (auto& [hwnd, view] : views_)
        if (auto* s = dynamic_cast<ScreenView*>(view.get())) return s;
    return nullptr;
}

// Has to run after each change of the mode, of a window's place or of the set of views, since the
// views keep the rectangle they are given.
void SdlBackend::UpdateSources() {
    for (auto& [hwnd, view] : views_) {
        auto* s = dynamic_cast<ScreenView*>(view.get());
        if (!s) continue;
        bool screen = s->Kind() == ScreenKind::FullScreen || s->Kind() == ScreenKind::Host;
        // With a mode set, these two kinds show the whole mode from 0,0, wherever the program's
        // window lies. Other windows show just their own client area.
        s->SetSource(screen && modeSet_ ? RECT{0, 0, modeWidth_, modeHeight_} : ClientOnScreen(hwnd));
    }
}

void SdlBackend::Present(const FrameView& frame) {
    ++framesPresented_;
    // Starts the count of clock reads anew, so that only reads without a frame between them move
    // the virtual clock.
    idleReads_ = 0;
    if (options_.virtualClock) virtualTicks_ += options_.tickStep;
    if (!hostGone_)
        if (ScreenView* s = MainScreen()) s->Show(frame);
    if (!options_.recordDir.empty()) Record(frame);
    // Equality makes the close go out once, although frames may still follow. It is posted, so the
    // program meets it in its message queue and not inside this call.
    if (options_.frames > 0 && framesPresented_ == options_.frames)
        if (HWND main = MainWindowOfApp()) PostMessage(main, WM_CLOSE, 0, 0);
}

void SdlBackend::Record(const FrameView& frame) {
    char name[32];
    // Present counts before it records, so names start at 1: frame 42 becomes "/000042.png".
    std::snprintf(name, sizeof name, "/%06ld.png", framesPresented_);
    // The result is not looked at because the directory usually exists already; if it cannot be
    // made, the write below fails and reports it. Parent directories are not made.
    mkdir(options_.recordDir.c_str(), 0777);
    std::string error;
    if (!WriteFramePng(options_.recordDir + name, frame, &error) && !recordFailed_) {
        SDL_Log("morivel: cannot record frame %ld: %s", framesPresented_, error.c_str());
        // Only the first failure is logged, but each later frame is still tried.
        recordFailed_ = true;
    }
}

// Windows

SDL_Surface* SdlBackend::Icon() {
    if (!iconLoaded_) {
        icon_ = sdl::LoadMainIcon();
        // A flag of its own, so that a load that gave null is not repeated for each window.
        iconLoaded_ = true;
    }
    return icon_;
}

std::unique_ptr<View> SdlBackend::OpenScreenView(HWND hwnd, int cmd, std::string& error) {
    sdl::ScreenSpec spec;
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
    // WS_CAPTION is made of two bits, one of which is WS_BORDER. Testing for the whole mask keeps
    // a window with a mere border from counting as captioned.
    bool captioned = (GetWindowStyle(hwnd) & WS_CAPTION) == WS_CAPTION;
    // Measured against DesktopSize, so in a 640x480 mode a 640x480 window at 0,0 covers the
    // screen, however large the real display is.
    bool covers = client.left <= 0 && client.top <= 0 && client.right >= screen.cx &&
                  client.bottom >= screen.cy;
    // Comes before the other kinds and applies to one window at a time: once hostOwner_ is set,
    // further windows get windows of their own.
    if (hostWindow_ && !hostOwner_ && hwnd == MainWindowOfApp()) {
        spec.kind = ScreenKind::Host;
        spec.host = hostWindow_;
        hostOwner_ = hwnd;
    } else if (captioned) {
        spec.kind = ScreenKind::Framed;
    } else if (covers) {
        spec.kind = ScreenKind::FullScreen;
        spec.minimised = false;
        // The client rectangle is in the program's coordinates, which a set mode can make smaller
        // than the display, so the real bounds replace it.
        SDL_GetDisplayBounds(0, &spec.place);
    } else {
        spec.kind = ScreenKind::Plain;
    }
    return ScreenView::Open(spec, error);
}

void SdlBackend::OpenView(HWND hwnd, int cmd) {
    std::string error;
    std::unique_ptr<View> view;
    if (IsDialog(hwnd)) view = DialogView::Open(hwnd, Icon(), error);
    else view = OpenScreenView(hwnd, cmd, error);
    // Without an entry in views_, the next showing of the window tries again.
    if (!view) {
        SDL_Log("morivel: %s", error.c_str());
        return;
    }
    views_[hwnd] = std::move(view);
    // The new view has no source rectangle yet, and a full-screen one changes whether the cursor
    // may show.
    UpdateSources();
    ApplyCursor();
}

void SdlBackend::WindowShown(HWND hwnd, int cmd) {
    auto it = views_.find(hwnd);
    if (it == views_.end()) {
        if (cmd != SW_HIDE) OpenView(hwnd, cmd);
        return;
    }
    auto* screen = dynamic_cast<ScreenView*>(it->second.get());
    // The host decides how its own window is shown.
    if (screen && screen->Kind() == ScreenKind::Host) return;
    SDL_Window* w = it->second->Window();
    switch (cmd) {
    case SW_HIDE: SDL_HideWindow(w); break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
        // Minimising is the window manager's work. Without one the window is hidden instead, and a
        // later restore brings it back through SDL_ShowWindow.
        if (!sdl::WindowManagerRunning(w)) {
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

void SdlBackend::WindowDestroyed(HWND hwnd) {
    if (views_.erase(hwnd) == 0) return;
    // Frees the host's window for the next main window that is shown.
    if (hwnd == hostOwner_) hostOwner_ = nullptr;
    ApplyCursor();
}

void SdlBackend::WindowChanged(HWND hwnd) {
    // A change in a child control counts for the window that holds it.
    auto it = views_.find(TopLevelOf(hwnd));
    if (it == views_.end()) return;
    it->second->Changed();
    UpdateSources();
}

// Cursor

void SdlBackend::CursorMoved(int x, int y) {
    // Moves that follow the user's pointer, and moves inside a host's window, stay put.
    if (sdl::PostingPointer || hostId_) return;
    ScreenView* s = MainScreen();
    if (!s) return;
    POINT p = s->WindowPointOf(x, y);
    SDL_WarpMouseInWindow(s->Window(), int(p.x), int(p.y));
}

void SdlBackend::CursorShown(bool shown) {
    cursorWanted_ = shown;
    ApplyCursor();
}

// The cursor is hidden over the full-screen show and wherever the program hides
// it; a message box always has one. A host's window keeps its own.
void SdlBackend::ApplyCursor() {
    bool fullScreen = false;
    for (auto& [hwnd, view] : views_)
        if (auto* s = dynamic_cast<ScreenView*>(view.get()); s && s->Kind() == ScreenKind::FullScreen)
            fullScreen = true;
    // A wish to show the cursor is kept in cursorWanted_ but has no effect while a full-screen
    // view exists; it takes effect when that view goes.
    bool visible = inMessageBox_ || hostId_ || (cursorWanted_ && !fullScreen);
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// Message boxes and the beep

int SdlBackend::MessageBox(HWND owner, const std::string& text, const std::string& caption,
                           UINT type) {
    // The type also carries icon and default-button flags: MB_YESNO | MB_ICONQUESTION is 0x24, and
    // the mask leaves 4, which is MB_YESNO.
    UINT kind = type & MB_TYPEMASK;
    bool question = kind == MB_YESNO || kind == MB_YESNOCANCEL;
    switch (options_.msgbox) {
    case MsgBoxPolicy::Yes: return question ? IDYES : IDOK;
    // Any policy but Default answers without showing a box. Here a box with OK and Cancel is
    // cancelled, and one with just OK still gets IDOK, having no button to refuse with.
    case MsgBoxPolicy::No: return question ? IDNO : kind == MB_OKCANCEL ? IDCANCEL : IDOK;
    case MsgBoxPolicy::Ok: return question ? IDNO : IDOK;
    case MsgBoxPolicy::Default: break;
    }
    sdl::BoxRequest request;
    request.text = text;
    request.caption = caption;
    request.type = type;
    request.icon = Icon();
    if (auto it = views_.find(TopLevelOf(owner)); it != views_.end())
        request.owner = it->second->Window();
    // Must be set before ApplyCursor, which reads it; the same pair after the box returns the
    // cursor to the program's wish.
    inMessageBox_ = true;
    ApplyCursor();
    int answer = sdl::RunMessageBox(
        request, [this](const SDL_Event& e) { Handle(e, true); }, [] { return sdl::StopRequested(); });
    inMessageBox_ = false;
    ApplyCursor();
    return answer;
}

void SdlBackend::Beep(UINT type) {
    if (!options_.audioNone) sdl::PlayBeep(type);
}

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(const Options& options, std::string& error) {
    auto backend = std::make_unique<SdlBackend>();
    // On failure the backend is destroyed here; its destructor releases what Init had already set
    // up, and the reason stays in error.
    if (!backend->Init(options, error)) return nullptr;
    return backend;
}

}  // namespace pf
