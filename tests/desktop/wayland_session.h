// A private headless Wayland compositor for desktop tests: sway with its
// headless back end (no GPU, no input devices), a virtual keyboard and a
// virtual pointer of the test's own on its seat, screenshots through grim
// (with the compositor's cursor drawn in).
#pragma once
#include <string>
#include <vector>

#include "x_session.h"

namespace desktop {

class WaylandSession {
public:
    WaylandSession() = default;
    WaylandSession(const WaylandSession&) = delete;
    WaylandSession& operator=(const WaylandSession&) = delete;
    ~WaylandSession();

    // Whether the compositor, grim and the keyboard client are here.
    static bool Available(std::string& why);
    // Where the pointer is when the compositor starts.
    static constexpr int PointerX = 60, PointerY = 60;

    // Starts the compositor with one output of this size, the keyboard, whose
    // one key is this evdev code, and the pointer.
    bool Start(int width, int height, int key, std::string& error);
    // The variables for programs run on it: WAYLAND_DISPLAY and its folder,
    // no X display, SDL's Wayland driver and the pixel-exact renderer.
    std::vector<std::string> Environment() const;
    // The whole output (false when grim failed).
    bool Screenshot(Shot& out);
    // Presses and releases the keyboard's key.
    void PressKey();
    // Clicks the pointer's left button; moves the pointer 100 pixels to the
    // right of where it started, or back. Each returns once the compositor
    // has it (false when it did not come).
    bool Click();
    bool MovePointer();
    // What the compositor's IPC says of its windows (JSON).
    std::string Tree();

private:
    bool PointerDoes(int signal);

    std::string dir_, display_, ipc_;
    Child compositor_, keyboard_, pointer_;
    int pointerDone_ = 0;  // the lines the pointer has written
};

}  // namespace desktop
