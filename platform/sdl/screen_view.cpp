// Frames scaled into a window with vsync, and the pointer mapped back.
#include "platform/sdl/screen_view.h"

#include <dirent.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/core/draw/rects.h"
#include "platform/core/window/window_table.h"
#include "platform/run.h"
#include "platform/sdl/deliver.h"
#include "platform/sdl/x11_hints.h"

namespace pf::sdl {
namespace {

// The buffer takes 255 bytes and the ending zero; a longer title is cut.
std::string TitleOf(HWND hwnd) {
    char text[256] = {};
    GetWindowText(hwnd, text, int(sizeof text));
    return SjisToUtf8(text);
}

// Every second press of a quick series is a double click: presses 1 to 4 give down, double, down,
// double. A release is the same message either way. 0 stands for a button without a message.
UINT ButtonMessage(Uint8 button, bool down, int clicks) {
    bool twice = down && clicks >= 2 && clicks % 2 == 0;
    switch (button) {
    case SDL_BUTTON_LEFT: return !down ? WM_LBUTTONUP : twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
    case SDL_BUTTON_RIGHT: return !down ? WM_RBUTTONUP : twice ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
    case SDL_BUTTON_MIDDLE: return !down ? WM_MBUTTONUP : twice ? WM_MBUTTONDBLCLK : WM_MBUTTONDOWN;
    default: return 0;
    }
}

Uint32 WindowFlagsFor(const ScreenSpec& spec) {
    // Created hidden, so that Open can set icon, background and full-screen hints before the
    // window is first seen.
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (spec.kind == ScreenKind::FullScreen || spec.kind == ScreenKind::Plain)
        flags |= SDL_WINDOW_BORDERLESS;
    if (spec.minimised) flags |= SDL_WINDOW_MINIMIZED;
    if (spec.topmost) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    return flags;
}

// Whether a graphics device the OpenGL drivers could use is there: a render
// node of the kernel's DRM, or NVIDIA's own device.
bool GraphicsDevice() {
    if (access("/dev/nvidia0", R_OK | W_OK) == 0) return true;
    DIR* dri = opendir("/dev/dri");
    if (!dri) return false;
    bool found = false;
    // A render node counts only if this process may both read and write it; its mere presence is
    // not enough.
    while (dirent* e = readdir(dri))
        if (std::strncmp(e->d_name, "renderD", 7) == 0 &&
            access((std::string("/dev/dri/") + e->d_name).c_str(), R_OK | W_OK) == 0)
            found = true;
    closedir(dri);
    return found;
}

}  // namespace

std::unique_ptr<ScreenView> ScreenView::Open(const ScreenSpec& spec, std::string& error) {
    std::unique_ptr<ScreenView> view(new ScreenView);
    view->hwnd_ = spec.hwnd;
    view->kind_ = spec.kind;
    if (spec.kind == ScreenKind::Host) {
        view->window_ = spec.host;
    } else {
        view->window_ = SDL_CreateWindow(spec.title.c_str(), spec.place.x, spec.place.y,
                                         std::max(1, spec.place.w), std::max(1, spec.place.h),
                                         WindowFlagsFor(spec));
        if (!view->window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return nullptr;
        }
    }
    if (!view->MakeRenderer(error)) return nullptr;
    if (view->software_ && spec.kind != ScreenKind::Host) {
        view->barsByWindow_ = BlackBackground(view->window_);
        view->presenter_.SetBarsByWindow(view->barsByWindow_);
    }
    if (spec.kind != ScreenKind::Host && spec.icon) SDL_SetWindowIcon(view->window_, spec.icon);
    bool hinted = spec.kind == ScreenKind::FullScreen && HintFullScreen(view->window_);
    if (spec.kind == ScreenKind::FullScreen && !hinted)
        SDL_SetWindowFullscreen(view->window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    view->applied_ = RECT{spec.place.x, spec.place.y, spec.place.x + spec.place.w,
                          spec.place.y + spec.place.h};
    // Where it cannot be minimised (no window manager, Wayland) a minimised
    // window stays unmapped: there is nothing to show it as.
    if (spec.kind != ScreenKind::Host && !(spec.minimised && !CanMinimise(view->window_))) {
        SDL_ShowWindow(view->window_);
        if (hinted) RequestFullScreen(view->window_);
        if (spec.minimised) SDL_MinimizeWindow(view->window_);
        else SDL_RaiseWindow(view->window_);
    }
    view->Draw();
    return view;
}

// Goes from the dependent to what it depends on: textures before their renderer, the renderer
// before its window.
ScreenView::~ScreenView() {
    presenter_.Release();
    textures_.Release();
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_ && kind_ != ScreenKind::Host) SDL_DestroyWindow(window_);
}

// Whether the default renderer draws on the CPU: SDL's software renderer, or
// an OpenGL whose renderer is a software rasteriser. Drawing straight into the
// window surface then costs a fraction. SDL_RENDER_DRIVER, when set, decides;
// without a graphics device OpenGL can only be a software rasteriser, and
// loading it to ask (tens of milliseconds) is left out.
bool ScreenView::SoftwareRenderer() {
    // Any other non-empty value counts as a hardware driver, without a probe.
    if (const char* asked = std::getenv("SDL_RENDER_DRIVER"); asked && *asked)
        return std::strcmp(asked, "software") == 0;
    if (!GraphicsDevice()) return true;
    // The driver is known only once a renderer exists, so the default one is created on the real
    // window to be asked.
    SDL_Renderer* probe = SDL_CreateRenderer(window_, -1, 0);
    if (!probe) return true;
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(probe, &info);
    bool software = !info.name || std::strcmp(info.name, "software") == 0;
    if (!software && std::strncmp(info.name, "opengl", 6) == 0) {
        using GetString = const unsigned char* (*)(unsigned);
        constexpr unsigned GlRenderer = 0x1F01;
        // Creating the renderer has made its OpenGL context current, which glGetString needs.
        // Without the function or a name the driver counts as hardware.
        auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        const char* name = get ? reinterpret_cast<const char*>(get(GlRenderer)) : nullptr;
        software = name && (std::strstr(name, "llvmpipe") || std::strstr(name, "softpipe") ||
                            std::strstr(name, "swrast"));
    }
    // The probe has to go before the presenter draws: SDL does not allow a window's surface and a
    // renderer together.
    if (software) {
        SDL_DestroyRenderer(probe);
        return true;
    }
    // Kept as renderer_ for MakeRenderer to replace; the destructor would release it otherwise.
    renderer_ = probe;
    return false;
}

// In software mode no renderer is made and the presenter draws; Show creates one later if the
// presenter turns a frame down. Otherwise vsync is tried first, then no vsync, then SDL's software
// renderer.
bool ScreenView::MakeRenderer(std::string& error) {
    software_ = SoftwareRenderer();
    if (software_) {
        vsync_ = false;
        return true;
    }
    textures_.Release();
    // A window takes one renderer at a time, so the probe, if there was one, is removed before its
    // vsync successor is created.
    SDL_DestroyRenderer(renderer_);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        return false;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer_, &info);
    // The software renderer takes the flag but draws straight to the window.
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && info.name &&
             std::string(info.name) != "software";
    return true;
}

// Uses the size of source_, the part of the program's screen this view stands for. Both pointer
// conversions go through here, so they agree with each other.
Placement ScreenView::PlacementIn(int outputWidth, int outputHeight) const {
    return FitPicture(int(source_.right - source_.left), int(source_.bottom - source_.top),
                      outputWidth, outputHeight);
}

// Copies one part of the frame into texture_, creating that anew when size or format changed.
// False means that nothing new can be drawn, and Show then leaves the window as it is.
bool ScreenView::Upload(const FrameView& frame, const RECT& part) {
    int w = int(part.right - part.left), h = int(part.bottom - part.top);
    if (w <= 0 || h <= 0 || !frame.pixels || frame.pitch <= 0) return false;
    // 16-bit pixels are widened to 32 bits when the tables can be built for their masks; otherwise
    // SDL gets the frame in its own format.
    bool widen = frame.bpp == 16 && widening_.Build(frame.rMask, frame.gMask, frame.bMask);
    Uint32 format = widen ? Uint32(SDL_PIXELFORMAT_RGB888)
                          : SDL_MasksToPixelFormatEnum(frame.bpp, frame.rMask, frame.gMask,
                                                       frame.bMask, 0);
    if (format == SDL_PIXELFORMAT_UNKNOWN) return false;
    if (!texture_ || w != textureWidth_ || h != textureHeight_ || format != textureFormat_) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h);
        textureWidth_ = texture_ ? w : 0;
        textureHeight_ = texture_ ? h : 0;
        textureFormat_ = format;
        if (!texture_) return false;
    }
    // Skips whole rows by the pitch and then pixels by their bytes: at 24 bits a left edge of 10
    // is 30 bytes in. The frame's pitch still applies, since the part's rows are not contiguous.
    const auto* first = static_cast<const std::uint8_t*>(frame.pixels) + part.top * frame.pitch +
                        part.left * (frame.bpp / 8);
    if (!widen) return SDL_UpdateTexture(texture_, nullptr, first, int(frame.pitch)) == 0;
    void* target = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &target, &pitch) != 0) return false;
    widening_.Convert(first, frame.pitch, w, h, static_cast<std::uint8_t*>(target), pitch);
    SDL_UnlockTexture(texture_);
    return true;
}

// Tries the direct way first, the presenter in software mode or textures_ with a renderer, and
// falls back to Upload and Draw. A frame that gets to the window by either way is followed by
// Pace.
void ScreenView::Show(const FrameView& frame) {
    RECT part{0, 0, frame.width, frame.height};
    // source_ is cut out only if it is not empty and lies wholly inside the frame. With a source_
    // from 640 to 1280 and a frame 640 wide, the whole frame is shown instead.
    bool screenSized = source_.left >= 0 && source_.top >= 0 && source_.right <= frame.width &&
                       source_.bottom <= frame.height && source_.right > source_.left &&
                       source_.bottom > source_.top;
    if (screenSized) part = source_;
    // Remembered for Redraw, which has to repeat the picture by the way that last showed it.
    byPresenter_ = software_ ? presenter_.Show(window_, frame, part)
                             : textures_.Show(renderer_, frame, part);
    if (byPresenter_) {
        Pace();
        return;
    }
    if (!renderer_ && !(renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE))) return;
    if (!Upload(frame, part)) return;
    Draw();
    Pace();
}

void ScreenView::Draw() {
    // Clears the whole output each time, which gives the bars around the picture. Without a
    // texture yet, the cleared window is the result.
    if (!renderer_) {  // software mode before any frame: black
        presenter_.Blank(window_);
        return;
    }
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (texture_) {
        Placement p = FitPicture(textureWidth_, textureHeight_, ow, oh);
        // A placement marked whole keeps hard pixel edges; any other scale is smoothed, as nearest
        // sampling would make pixels of uneven size.
        SDL_SetTextureScaleMode(texture_, p.whole ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        SDL_Rect target{p.x, p.y, p.width, p.height};
        SDL_RenderCopy(renderer_, texture_, nullptr, &target);
    }
    SDL_RenderPresent(renderer_);
}

// Frames are spaced to the display's refresh rate, on a grid of due times:
// the wait ends at the due time itself, a frame that comes late makes the
// next wait shorter, so that frames never come faster than the display shows
// them; one a whole period late starts the grid anew. With vsync the present
// itself waits; the spacing then only guards against a vsync that does not
// hold, a little short of the period so as never to cost a frame.
void ScreenView::Pace() {
    SDL_DisplayMode mode{};
    int rate = SDL_GetWindowDisplayMode(window_, &mode) == 0 && mode.refresh_rate > 0
                   ? mode.refresh_rate
                   : 60;
    constexpr std::int64_t Second = 1000000000;
    // At 60 Hz the period is 16666666 ns, and with vsync 19/20 of it, 15833332 ns. Multiplying
    // before dividing by 20 keeps the fraction in integer arithmetic.
    const std::int64_t period = Second / rate * (vsync_ ? 19 : 20) / 20;
    timespec clock{};
    clock_gettime(CLOCK_MONOTONIC, &clock);
    const std::int64_t now = std::int64_t(clock.tv_sec) * Second + clock.tv_nsec;
    if (!lastPresent_) {
        lastPresent_ = now;
        return;
    }
    const std::int64_t due = lastPresent_ + period;
    if (now < due) {
        // An absolute time, so a wait broken off by a signal can simply be started again without
        // growing longer.
        const timespec until{time_t(due / Second), long(due % Second)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
        }
    }
    // At 60 Hz with a due time of 100 ms, a frame at 105 ms keeps 100 as its grid point and the
    // next is due at about 116.7 ms. A frame at 120 ms is over a period late, so 120 becomes the
    // new start.
    lastPresent_ = now < due + period ? due : now;
}

// Repeats the last picture without a new frame and without pacing. In software mode the presenter
// also serves when there is no texture; if textures_ cannot repeat its picture, Draw clears the
// window and shows texture_ if there is one.
void ScreenView::Redraw() {
    if (software_ && (byPresenter_ || texture_ == nullptr)) {
        presenter_.Redraw(window_);
        return;
    }
    if (!software_ && byPresenter_ && textures_.Redraw(renderer_)) return;
    Draw();
}

// Carries title, place, size and topmost state from the program's window to the SDL window. Host
// and full-screen views are left out, since their place does not follow the program's window.
void ScreenView::Changed() {
    if (kind_ == ScreenKind::Host || kind_ == ScreenKind::FullScreen) return;
    SDL_SetWindowTitle(window_, TitleOf(hwnd_).c_str());
    RECT client{};
    GetClientRect(hwnd_, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd_, &origin);
    RECT now{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    // A client rectangle starts at 0, 0, so right and bottom are its width and height. An empty
    // one leaves the window and applied_ untouched.
    if (!SameRect(now, applied_) && client.right > 0 && client.bottom > 0) {
        // If the window was opened with no width, the first change only sizes it and leaves its
        // position alone.
        if (applied_.right > applied_.left) SDL_SetWindowPosition(window_, now.left, now.top);
        SDL_SetWindowSize(window_, int(client.right), int(client.bottom));
        applied_ = now;
    }
    SDL_SetWindowAlwaysOnTop(window_, IsTopmost(hwnd_) ? SDL_TRUE : SDL_FALSE);
}

// The reverse of the mapping in Pointer: the origin of source_ is taken off first, then the point
// is scaled and shifted into the window.
POINT ScreenView::WindowPointOf(int screenX, int screenY) const {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    int sw = int(source_.right - source_.left), sh = int(source_.bottom - source_.top);
    return PictureToOutput(PlacementIn(ww, wh), sw, sh, screenX - source_.left,
                           screenY - source_.top);
}

void ScreenView::Pointer(const SDL_Event& event) {
    int x = 0, y = 0;
    if (event.type == SDL_MOUSEMOTION) {
        x = event.motion.x;
        y = event.motion.y;
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        x = event.button.x;
        y = event.button.y;
    } else {
        return;
    }
    int ww = 0, wh = 0;
    // Mouse events come in window coordinates, so the window size is used here and not the
    // renderer's output size, which can differ on high-density displays.
    SDL_GetWindowSize(window_, &ww, &wh);
    int sw = int(source_.right - source_.left), sh = int(source_.bottom - source_.top);
    POINT p = OutputToPicture(PlacementIn(ww, wh), sw, sh, x, y);
    // From the picture to the program's screen: with source_.left at 640, picture column 10 is
    // screen column 650.
    p.x += source_.left;
    p.y += source_.top;
    if (event.type == SDL_MOUSEMOTION) {
        // A move within one of the program's pixels is no move of its cursor.
        if (pointerKnown_ && p.x == lastPointer_.x && p.y == lastPointer_.y) return;
        // Set only by motion, so a button event does not suppress the next move. In a window
        // scaled up, several window pixels fall on one screen pixel and give a single message.
        pointerKnown_ = true;
        lastPointer_ = p;
        DeliverMouse(WM_MOUSEMOVE, p.x, p.y);
        return;
    }
    bool down = event.type == SDL_MOUSEBUTTONDOWN;
    // Buttons without a message, such as the side buttons, give 0 and are dropped.
    if (UINT message = ButtonMessage(event.button.button, down, event.button.clicks))
        DeliverMouse(message, p.x, p.y);
}

// Only passes the request on to the program's window; the view itself stays open.
void ScreenView::CloseBox() { DeliverCloseRequest(hwnd_); }

}  // namespace pf::sdl
