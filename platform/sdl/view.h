// One SDL window that stands for one of the program's top-level windows.
#pragma once
#include <SDL.h>

#include "platform/window.h"

namespace pf::sdl {

class View {
public:
    virtual ~View() = default;
    virtual SDL_Window* Window() const = 0;
    // Draws the window's picture again (after an exposure or a resize).
    virtual void Redraw() = 0;
    // The program changed the window's text, place or controls.
    virtual void Changed() {}
    // Mouse motion and buttons over this window.
    virtual void Pointer(const SDL_Event& event) = 0;
    // The window's close box.
    virtual void CloseBox() = 0;
};

}  // namespace pf::sdl
