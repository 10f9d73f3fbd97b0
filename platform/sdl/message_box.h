// Modal message boxes as windows of their own, drawn by the core's picture.
#pragma once
#include <SDL.h>

#include <functional>
#include <string>

#include "platform/system.h"

namespace pf::sdl {

struct BoxRequest {
    std::string text;     // UTF-8
    std::string caption;  // UTF-8
    UINT type = MB_OK;
    SDL_Window* owner = nullptr;  // kept below the box, or null
    SDL_Surface* icon = nullptr;
};

// Shows the box and waits for its answer. Events that are not the box's go to
// others (the program's windows keep being drawn); when stop() turns true the
// box closes with the Escape answer.
int RunMessageBox(const BoxRequest& request, const std::function<void(const SDL_Event&)>& others,
                  const std::function<bool()>& stop);

}  // namespace pf::sdl
