// The message box window: the core's picture of the box, its input from SDL.
#include "platform/sdl/message_box.h"

#include "platform/core/sound/service.h"
#include "platform/core/window/pictures.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/keymap.h"
#include "platform/sdl/x11_hints.h"

namespace pf::sdl {
namespace {

using picture::PointerAction;

struct Box {
    Box(const BoxRequest& r, int screenWidth)
        : request(r), picture(r.text, r.type, picture::NewCanvas(), screenWidth) {}

    const BoxRequest& request;
    picture::MessageBoxPicture picture;
    SDL_Window* window = nullptr;

    void Paint() {
        if (picture::Canvas* canvas = picture.Paint()) ShowPicture(*canvas, window);
    }

    void Pointer(PointerAction action, int x, int y) {
        if (picture.Pointer(action, x, y)) Paint();
    }

    // True when the event was the box's.
    bool Handle(const SDL_Event& e) {
        Uint32 id = SDL_GetWindowID(window);
        switch (e.type) {
        case SDL_KEYDOWN:
            // The box is modal: every key of the program is the box's.
            if (picture.Key(VirtualKeyOf(e.key.keysym.sym, e.key.keysym.scancode),
                            (e.key.keysym.mod & KMOD_SHIFT) != 0,
                            (e.key.keysym.mod & KMOD_ALT) != 0))
                Paint();
            return true;
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
            return true;
        case SDL_MOUSEMOTION:
            // The program's other windows take no pointer input meanwhile.
            if (e.motion.windowID == id) Pointer(PointerAction::Move, e.motion.x, e.motion.y);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.windowID == id && e.button.button == SDL_BUTTON_LEFT)
                Pointer(
                    e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Press : PointerAction::Release,
                    e.button.x, e.button.y);
            return true;
        case SDL_MOUSEWHEEL:
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != id) return false;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) picture.Close();
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) Paint();
            return true;
        default:
            return false;
        }
    }
};

// Without an owner, or when its display is not known, the first display is used. The 1024x768
// rectangle stays in place if SDL cannot give the bounds.
SDL_Rect ScreenOf(SDL_Window* owner) {
    int display = owner ? SDL_GetWindowDisplayIndex(owner) : 0;
    SDL_Rect r{0, 0, 1024, 768};
    SDL_GetDisplayBounds(display < 0 ? 0 : display, &r);
    return r;
}

}  // namespace

int RunMessageBox(const BoxRequest& request, const std::function<void(const SDL_Event&)>& others,
                  const std::function<bool()>& stop) {
    SDL_Rect screen = ScreenOf(request.owner);
    Box box(request, screen.w);
    // Without a canvas (the module "pango" is missing: stderr says so) the
    // box cannot be shown; it is answered as if closed.
    if (!box.picture.Ready()) return picture::EscapeAnswerFor(request.type);
    const int w = box.picture.Width(), h = box.picture.Height();
    box.window = SDL_CreateWindow(request.caption.c_str(), screen.x + (screen.w - w) / 2,
                                  screen.y + (screen.h - h) / 2, w, h,
                                  SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP);
    if (!box.window) return picture::EscapeAnswerFor(request.type);
    if (request.icon) SDL_SetWindowIcon(box.window, request.icon);
    if (request.owner && !(SDL_GetWindowFlags(request.owner) & SDL_WINDOW_MINIMIZED))
        SDL_SetWindowModalFor(box.window, request.owner);
    // By id: the window may be destroyed while the box is up.
    SDL_Window* focused = SDL_GetKeyboardFocus();
    Uint32 previousFocus = focused ? SDL_GetWindowID(focused) : 0;
    SDL_ShowWindow(box.window);
    FixSize(box.window);
    SDL_RaiseWindow(box.window);
    SDL_SetWindowInputFocus(box.window);
    box.Paint();
    while (box.picture.Answer() == 0) {
        if (stop()) {
            box.picture.Close();
            break;
        }
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, sound::WaitSliceMs())) continue;
        if (!box.Handle(e)) others(e);
    }
    SDL_DestroyWindow(box.window);
    if (SDL_Window* back = previousFocus ? SDL_GetWindowFromID(previousFocus) : nullptr) {
        SDL_RaiseWindow(back);
        SDL_SetWindowInputFocus(back);
    }
    return box.picture.Answer();
}

}  // namespace pf::sdl
