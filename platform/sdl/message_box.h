// Modal message boxes drawn with our own text layer.
#pragma once
#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "platform/system.h"

namespace pf::sdl {

struct BoxButton {
    int answer;         // IDOK, IDYES, ...
    std::string label;  // UTF-8
    char key;           // accelerator letter, or 0
};

// The buttons of a box type (MB_OK, MB_YESNO, ...), left to right.
std::vector<BoxButton> ButtonsFor(UINT type);
// Index of the button that Enter presses first (MB_DEFBUTTONn).
int DefaultButtonFor(UINT type, int count);
// The answer of Escape and of the window's close box: Cancel when there is
// one, otherwise the last button (so a yes/no box closed without an answer says no).
int EscapeAnswerFor(UINT type);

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
