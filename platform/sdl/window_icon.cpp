// The icon resource decoded into an ARGB surface.
#include "platform/sdl/window_icon.h"

#include <cstring>

#include "platform/resources.h"
#include "platform/sdl/icon_file.h"

namespace pf::sdl {

// Finds the icon resource, decodes it and copies the pixels into a new 32-bit surface, giving null
// if the lookup, the decoding or the surface creation fails.
SDL_Surface* LoadMainIcon() {
    HMODULE module = GetModuleHandle(nullptr);
    HRSRC found = FindResource(module, "MAIN", RT_ICON);
    if (!found) return nullptr;
    const void* data = LockResource(LoadResource(module, found));
    IconPicture picture;
    if (!DecodeIconFile(data, SizeofResource(module, found), picture)) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, picture.width, picture.height, 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    // Rows are copied one by one because the surface's pitch may be larger than width * 4, while
    // the decoded picture has no gaps between rows.
    for (int y = 0; y < picture.height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch,
                    picture.argb.data() + std::size_t(y) * picture.width,
                    std::size_t(picture.width) * 4);
    return s;
}

}  // namespace pf::sdl
