// Start and end of the desktop backend, its clock, the display, message boxes
// and the sound device.
#include "platform/sdl/desktop_backend.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

#include "platform/core/system/options.h"
#include "platform/core/system/stop_signals.h"
#include "platform/core/window/input.h"
#include "platform/run.h"
#include "platform/sdl/audio_device.h"
#include "platform/sdl/message_box.h"
#include "platform/sdl/x11_errors.h"
#include "platform/sdl/x11_host_window.h"

namespace pf {
namespace sdl {
namespace {

const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The display server the environment names, for messages: "DISPLAY=:0".
std::string NamedDisplay() {
    std::string named;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* value = Variable(name))
            named += (named.empty() ? "" : " or ") + std::string(name) + "=" + QuotedArgument(value);
    return named.empty() ? "(none named)" : named;
}

// SDL tries every video driver it has in turn, and those that do not apply
// print their own complaints; with one display named, only its driver is tried.
void ChooseVideoDriver(bool hostWindow) {
    if (Variable("SDL_VIDEODRIVER")) return;
    bool x = Variable("DISPLAY"), wayland = Variable("WAYLAND_DISPLAY");
    if (hostWindow || (x && !wayland)) SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    else if (wayland && !x) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
}

// An environment variable set for as long as the object lives.
class SetFor {
public:
    SetFor(const char* name, const char* value) : name_(name) {
        if (const char* set = std::getenv(name)) saved_ = set, had_ = true;
        setenv(name, value, 1);
    }
    ~SetFor() {
        if (had_) setenv(name_, saved_.c_str(), 1);
        else unsetenv(name_);
    }
    SetFor(const SetFor&) = delete;
    SetFor& operator=(const SetFor&) = delete;

private:
    const char* name_;
    std::string saved_;
    bool had_ = false;
};

// The program takes no text input (SDL's is stopped at the start), so the X
// input method that SDL opens with the video is opened in the C locale with an
// empty compose table: loading the user's locale and compiling its compose
// table is most of SDL's start in UTF-8 locales. Dead and compose keys then
// come as the plain keys they are.
//
// SDL's input method also asks D-Bus for the session bus. When none is known
// (none named, none in the user's runtime folder) D-Bus would start one,
// forking a launcher on the way; SDL goes without it then, as it does when
// the launcher fails.
bool SessionBusKnown() {
    if (Variable("DBUS_SESSION_BUS_ADDRESS")) return true;
    const char* runtime = Variable("XDG_RUNTIME_DIR");
    struct stat st {};
    return runtime && stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

bool StartVideo() {
    SetFor noCompose("XCOMPOSEFILE", "/dev/null");
    SetFor plainLocale("LC_ALL", "C");
    std::optional<SetFor> noBusLaunch;
    if (!SessionBusKnown()) noBusLaunch.emplace("DBUS_SESSION_BUS_ADDRESS", "disabled:");
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

}  // namespace

bool DesktopBackend::Init(const Options& options, std::string& error) {
    options_ = options;
    InstallXErrorHandlers();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    hostId_ = HostWindowId(options, error);
    if (!error.empty()) return false;
    ChooseVideoDriver(hostId_ != 0);
    if (!StartVideo()) {
        error = "cannot open the display " + NamedDisplay();
        return false;
    }
    videoStarted_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    bool invisible = driver && (!std::strcmp(driver, "offscreen") || !std::strcmp(driver, "dummy"));
    if (invisible && !Variable("SDL_VIDEODRIVER")) {
        error = "cannot open the display " + NamedDisplay();
        return false;
    }
    // Window surfaces (dialogs, message boxes) straight on X: an accelerated
    // one makes the window anew after it is shown, and input sent to it then
    // is lost. Wayland has no surface of its own: SDL draws it as a texture.
    if (driver && !std::strcmp(driver, "x11")) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_EnableScreenSaver();
    SDL_StopTextInput();
    UnmappedKeys::Watch();
    if (hostId_) {
        int w = 0, h = 0;
        if (!HostWindowSize(hostId_, w, h, error) ||
            !(hostWindow_ = OpenHostWindow(hostId_, error)))
            return false;
        hostSize_ = SIZE{w, h};
    }
    startTicks_ = SDL_GetTicks64();
    return true;
}

DesktopBackend::~DesktopBackend() {
    views_.clear();
    if (hostWindow_) SDL_DestroyWindow(hostWindow_);
    if (icon_) SDL_FreeSurface(icon_);
    joysticks_.Stop();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    WatchWindow(0);
}

// Clock

std::uint64_t DesktopBackend::Milliseconds() { return SDL_GetTicks64() - startTicks_; }

void DesktopBackend::Sleep(DWORD ms) { SDL_Delay(ms); }

// Display

SIZE DesktopBackend::DesktopSize() {
    if (modeSet_) return SIZE{modeWidth_, modeHeight_};
    if (hostId_) return hostSize_;
    SDL_Rect bounds{0, 0, 640, 480};
    SDL_GetDisplayBounds(0, &bounds);
    return SIZE{bounds.w, bounds.h};
}

int DesktopBackend::DesktopBpp() {
    if (modeSet_) return modeBpp_;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0) return 32;
    int bytes = SDL_BYTESPERPIXEL(mode.format);
    return bytes >= 3 ? bytes * 8 : SDL_BITSPERPIXEL(mode.format);
}

// No real mode switch: the mode's frames are scaled into the full-screen window.
bool DesktopBackend::SetDisplayMode(int width, int height, int bpp) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
    if (bpp != 16 && bpp != 24 && bpp != 32) return false;
    modeSet_ = true;
    modeWidth_ = width;
    modeHeight_ = height;
    modeBpp_ = bpp;
    UpdateSources();
    return true;
}

void DesktopBackend::RestoreDisplayMode() {
    modeSet_ = false;
    UpdateSources();
}

ScreenView* DesktopBackend::MainScreen() {
    if (auto it = views_.find(MainWindowOfApp()); it != views_.end())
        if (auto* s = dynamic_cast<ScreenView*>(it->second.get())) return s;
    for (auto& [hwnd, view] : views_)
        if (auto* s = dynamic_cast<ScreenView*>(view.get())) return s;
    return nullptr;
}

void DesktopBackend::UpdateSources() {
    for (auto& [hwnd, view] : views_) {
        auto* s = dynamic_cast<ScreenView*>(view.get());
        if (!s) continue;
        bool screen = s->Kind() == ScreenKind::FullScreen || s->Kind() == ScreenKind::Host;
        s->SetSource(screen && modeSet_ ? RECT{0, 0, modeWidth_, modeHeight_} : ClientOnScreen(hwnd));
    }
}

void DesktopBackend::Present(const FrameView& frame) {
    if (!hostGone_)
        if (ScreenView* s = MainScreen()) s->Show(frame);
}

// Message boxes and sound

int DesktopBackend::MessageBox(HWND owner, const std::string& text, const std::string& caption,
                           UINT type) {
    BoxRequest request;
    request.text = text;
    request.caption = caption;
    request.type = type;
    request.icon = Icon();
    if (auto it = views_.find(TopLevelOf(owner)); it != views_.end())
        request.owner = it->second->Window();
    inMessageBox_ = true;
    ApplyCursor();
    // The box's loop also dispatches what is posted meanwhile (the music's end,
    // a game's own messages), and the music goes on under it.
    HWND watched = ModalOwner(owner);
    int answer = RunMessageBox(
        request, [this](const SDL_Event& e) { Handle(e, true); },
        [watched] { return !ModalLoopPass(watched) || StopRequested(); });
    inMessageBox_ = false;
    ApplyCursor();
    return answer;
}

std::unique_ptr<sound::Output> DesktopBackend::OpenAudioDevice(std::string& error) {
    return sdl::OpenAudioDevice(error);
}

std::unique_ptr<Backend> MakeDesktopBackend(const Options& options, std::string& error) {
    auto backend = std::make_unique<DesktopBackend>();
    if (!backend->Init(options, error)) return nullptr;
    return backend;
}

}  // namespace sdl
}  // namespace pf
