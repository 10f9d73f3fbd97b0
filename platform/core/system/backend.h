// What the shared core asks of a backend (headless or a real desktop).
#pragma once
#include <memory>

#include "platform/core/system/options.h"
#include "platform/joystick.h"
#include "platform/window.h"

namespace pf {

namespace sound {
class Output;
}
namespace draw {
class Engine;
class WindowCanvas;
}  // namespace draw

// The pixels of the display's primary surface, as presented.
struct FrameView {
    const void* pixels;
    int width, height;
    long pitch;  // bytes per row
    int bpp;     // 16, 24 or 32
    DWORD rMask, gMask, bMask;
    // Pixels that may differ from the frame presented before: those in the
    // rectangles (which may overlap), or all when allChanged.
    bool allChanged = true;
    const RECT* changed = nullptr;
    int changedCount = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    // Clock: milliseconds, wrapping at 2^32.
    virtual DWORD Ticks() = 0;
    virtual void Sleep(DWORD ms) = 0;
    // Seconds since 1970 now.
    virtual std::int64_t Now() = 0;

    // Moves device input into the message queue (PostInput). With wait, blocks
    // until at least one message has been queued; returns false when that can
    // never happen.
    virtual bool Pump(bool wait) = 0;

    // The display: the screen size the program sees (the mode's size while
    // SetDisplayMode holds one), mode changes, presentation.
    virtual SIZE DesktopSize() = 0;
    virtual int DesktopBpp() { return 32; }
    virtual bool SetDisplayMode(int width, int height, int bpp) = 0;
    virtual void RestoreDisplayMode() = 0;
    virtual void Present(const FrameView& frame) = 0;

    // Modal message box; texts UTF-8. Returns IDOK, IDYES, IDNO, ...
    virtual int MessageBox(HWND owner, const std::string& text, const std::string& caption,
                           UINT type) = 0;
    virtual void Beep(UINT type) = 0;
    // The sound output, opened at the first need of one. Null with error set when none opens.
    virtual std::unique_ptr<sound::Output> OpenAudio(std::string& error) = 0;

    // Window life, for backends that show windows.
    virtual void WindowCreated(HWND hwnd) {}
    virtual void WindowShown(HWND hwnd, int cmd) {}
    virtual void WindowDestroyed(HWND hwnd) {}
    virtual void WindowChanged(HWND hwnd) {}  // text, position, controls
    virtual void CursorMoved(int x, int y) {}
    virtual void CursorShown(bool shown) {}

    // The stop signal (SIGTERM, SIGINT, SIGHUP) that asked the program to end;
    // 0 for none.
    virtual int StopSignal() { return 0; }
    // Joystick id (0 or 1) as it is now; false when none is attached as that id.
    virtual bool ReadJoystick(UINT id, JoystickReading& out) { return false; }
    // The engine of device-context text and shapes when the backend has its
    // own (the browser's); null for the module "pango".
    virtual draw::Engine* DrawingEngine() { return nullptr; }
    // A canvas for the pictures of message boxes and dialogs (the module
    // "pango"'s unless the backend has its own); null when there is none.
    virtual std::unique_ptr<draw::WindowCanvas> NewPictureCanvas();
};

Backend& CurrentBackend();
std::unique_ptr<Backend> MakeHeadlessBackend(const Options& options, std::string& error);
// The desktop backend of the module "sdl" (SDL2 and X11), loaded by the call.
std::unique_ptr<Backend> MakeSdlBackend(const Options& options, std::string& error);
// The browser's page (platform/web), in the web build.
std::unique_ptr<Backend> MakeWebBackend(const Options& options, std::string& error);

struct DesktopModule {
    std::unique_ptr<Backend> (*make)(const Options& options, std::string& error);
};

}  // namespace pf
