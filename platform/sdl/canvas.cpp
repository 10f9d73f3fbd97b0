// Window pictures: the module's canvas, and showing a picture in a window.
#include "platform/sdl/canvas.h"

#include "platform/core/draw/faces.h"
#include "platform/core/draw/pango_module.h"

namespace pf::sdl {

const char* FamilyForFace(const char* sjisFace) {
    const char* family = draw::FamilyForFace(sjisFace);
    return family ? family : "IPAPGothic";
}

int PixelsForPoints(int points) { return points > 0 ? (points * 96 + 36) / 72 : 12; }

std::unique_ptr<Canvas> NewCanvas() {
    const PangoModule* module = Pango();
    std::unique_ptr<draw::WindowCanvas> canvas = module ? module->newCanvas() : nullptr;
    return canvas ? std::make_unique<Canvas>(std::move(canvas)) : nullptr;
}

void Canvas::Edge(const SDL_Rect& r, Colour topLeft, Colour bottomRight) {
    if (r.w <= 0 || r.h <= 0) return;
    Fill(SDL_Rect{r.x, r.y, r.w, 1}, topLeft);
    Fill(SDL_Rect{r.x, r.y, 1, r.h}, topLeft);
    Fill(SDL_Rect{r.x, r.y + r.h - 1, r.w, 1}, bottomRight);
    Fill(SDL_Rect{r.x + r.w - 1, r.y, 1, r.h}, bottomRight);
}

bool Canvas::ShowIn(SDL_Window* window) {
    int pitch = 0;
    const std::uint32_t* pixels = window ? Pixels(pitch) : nullptr;
    if (!pixels) return false;
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) return false;
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint32_t*>(pixels), Width(), Height(), 32, pitch, SDL_PIXELFORMAT_RGB888);
    if (!picture) return false;
    SDL_FillRect(target, nullptr, SDL_MapRGB(target->format, 0, 0, 0));
    bool ok = SDL_BlitSurface(picture, nullptr, target, nullptr) == 0;
    SDL_FreeSurface(picture);
    return ok && SDL_UpdateWindowSurface(window) == 0;
}

}  // namespace pf::sdl
