// The SDL2 desktop backend: the program's windows as real windows, frames
// scaled to the screen, device input into the core's queue. Its parts live in
// desktop_backend.cpp (start, clock, display, message boxes), desktop_events.cpp
// (the pump and activation) and desktop_windows.cpp (windows and the cursor).
#pragma once
#include <SDL.h>

#include <map>
#include <memory>

#include "platform/core/system/backend.h"
#include "platform/sdl/joysticks.h"
#include "platform/sdl/screen_view.h"
#include "platform/sdl/x11_event_watch.h"
#include "platform/sdl/x11_unmapped_keys.h"

namespace pf::sdl {

// Focus that leaves all of our windows counts as deactivation only when it
// stays away this long (focus moving between our own windows passes through
// "none" for a moment).
constexpr Uint32 FocusLossDelay = 150;

// The client rectangle of a window in screen coordinates.
RECT ClientOnScreen(HWND hwnd);

class DesktopBackend final : public Backend {
public:
    bool Init(const Options& options, std::string& error);
    ~DesktopBackend() override;

    std::uint64_t Milliseconds() override;
    void Sleep(DWORD ms) override;
    bool Pump(bool wait) override;

    SIZE DesktopSize() override;
    int DesktopBpp() override;
    bool SetDisplayMode(int width, int height, int bpp) override;
    void RestoreDisplayMode() override;
    void Present(const FrameView& frame) override;

    int MessageBox(HWND owner, const std::string& text, const std::string& caption,
                   UINT type) override;
    std::unique_ptr<sound::Output> OpenAudioDevice(std::string& error) override;

    void WindowShown(HWND hwnd, int cmd) override;
    void WindowDestroyed(HWND hwnd) override;
    void WindowChanged(HWND hwnd) override;
    void CursorMoved(int x, int y) override;
    void CursorShown(bool shown) override;
    bool ReadJoystick(UINT id, JoystickReading& out) override { return joysticks_.Read(id, out); }

private:
    void Handle(const SDL_Event& e, bool modal);
    void HandleWindowEvent(const SDL_WindowEvent& e, bool modal);
    void HandleKey(const SDL_KeyboardEvent& e);
    void DrainEvents();
    bool PumpDue();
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
    void RedrawDialogs();

    Options options_;
    bool videoStarted_ = false;
    Uint64 startTicks_ = 0;
    std::map<HWND, std::unique_ptr<View>> views_;
    unsigned long hostId_ = 0;
    SDL_Window* hostWindow_ = nullptr;
    HWND hostOwner_ = nullptr;  // the program's window drawn into the host's
    bool hostGone_ = false;
    SIZE hostSize_{};
    bool modeSet_ = false;
    int modeWidth_ = 0, modeHeight_ = 0, modeBpp_ = 0;
    SDL_Surface* icon_ = nullptr;
    bool iconLoaded_ = false;
    bool cursorWanted_ = true;
    bool inMessageBox_ = false;
    Uint32 focusLossAt_ = 0;  // when a deactivation is due; 0 for none
    bool dialogsStale_ = false;
    Joysticks joysticks_;
    UnmappedKeys unmappedKeys_;
    XEventWatch xEvents_;
    Uint64 lastPump_ = 0, lastEvents_ = 0, lastLook_ = 0;  // SDL_GetTicks64
};

std::unique_ptr<Backend> MakeDesktopBackend(const Options& options, std::string& error);

}  // namespace pf::sdl
