// Showing a picture in a window.
#include "platform/sdl/canvas.h"

namespace pf::sdl {

bool ShowPicture(picture::Canvas& canvas, SDL_Window* window) {
    int pitch = 0;
    const std::uint32_t* pixels = window ? canvas.Pixels(pitch) : nullptr;
    if (!pixels) return false;
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) return false;
    SDL_Surface* picture =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), canvas.Width(),
                                           canvas.Height(), 32, pitch, SDL_PIXELFORMAT_RGB888);
    if (!picture) return false;
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    bool ok = SDL_BlitSurface(picture, nullptr, target, nullptr) == 0;
    SDL_FreeSurface(picture);
    return ok && SDL_UpdateWindowSurface(window) == 0;
}

}  // namespace pf::sdl
