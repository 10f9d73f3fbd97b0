// What the shared core asks of a backend (headless or a real desktop): only
// platform work. The options' rules (the virtual clock, frame recording and
// counting, message-box policies, sound capture) are the core's
// (run_rules.h); platform/README.md says what a backend supplies.
#pragma once
#include <memory>

#include "platform/core/sound/output.h"
#include "platform/core/system/options.h"
#include "platform/joystick.h"
#include "platform/window.h"

namespace pf {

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

    // The real clock: milliseconds since the backend started, never going
    // back, and a real wait.
    virtual std::uint64_t Milliseconds() = 0;
    virtual void Sleep(DWORD ms) = 0;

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
    // Shows a presented frame; a backend without a screen does nothing.
    virtual void Present(const FrameView& frame) {}

    // A modal message box the user answers; texts UTF-8. Returns IDOK, IDYES,
    // IDNO, ..., or 0 when the backend shows no boxes (the core then answers).
    virtual int MessageBox(HWND owner, const std::string& text, const std::string& caption,
                           UINT type) {
        return 0;
    }
    // A box the core answers without the user, shown the backend's way.
    virtual void BoxAnswered(const std::string& text, const std::string& caption) {}
    // The sound device, opened at the first need of sound. Null with error set
    // when it cannot be opened; null with error empty when the backend has
    // none (the core then drives the sound by its clock and drops it).
    virtual std::unique_ptr<sound::Output> OpenAudioDevice(std::string& error) { return nullptr; }

    // Window life, for backends that show windows.
    virtual void WindowCreated(HWND hwnd) {}
    virtual void WindowShown(HWND hwnd, int cmd) {}
    virtual void WindowDestroyed(HWND hwnd) {}
    virtual void WindowChanged(HWND hwnd) {}  // text, position, controls
    virtual void CursorMoved(int x, int y) {}
    virtual void CursorShown(bool shown) {}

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
