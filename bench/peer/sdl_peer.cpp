// The minimal SDL2 program the desktop presentation is measured against: a
// full-screen window, a 640 x 480 streaming texture in the window's 32-bit
// format updated from a frame (clear, 30 sparkles, 7 glyphs) every frame and scaled by the largest
// whole factor, centred, paced to the display's refresh as the saver paces.
// Runs until killed, or for --frames=N frames.
#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int W = 640, H = 480;

void DrawFrame(std::vector<std::uint32_t>& frame, int n) {
    std::fill(frame.begin(), frame.end(), 0);
    std::uint32_t seed = 12345 + std::uint32_t(n);
    for (int i = 0; i < 30; ++i) {
        seed = seed * 1103515245 + 12345;
        int x = 1 + int(seed >> 16) % (W - 3);
        seed = seed * 1103515245 + 12345;
        int y = 1 + int(seed >> 16) % (H - 3);
        for (int d = -1; d <= 1; ++d) frame[y * W + x + d] = frame[(y + d) * W + x] = 0xFFFFFF;
    }
    for (int g = 0; g < 7; ++g)
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x) {
                int dx = x - 30, dy = y - 30, r = dx * dx + dy * dy;
                if (r < 900 && r > 300) frame[(210 + y) * W + 110 + 60 * g + x] = 0xFFFFFF;
            }
}

}  // namespace

int main(int argc, char** argv) {
    long frames = 0;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--frames=", 9) == 0) frames = std::atol(argv[i] + 9);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Rect bounds{0, 0, W, H};
    SDL_GetDisplayBounds(0, &bounds);
    SDL_Window* window = SDL_CreateWindow("peer", bounds.x, bounds.y, bounds.w, bounds.h,
                                          SDL_WINDOW_BORDERLESS);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!window || !renderer) return 1;
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                             SDL_TEXTUREACCESS_STREAMING, W, H);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(renderer, &info);
    bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) && std::strcmp(info.name, "software") != 0;
    std::vector<std::uint32_t> frame(std::size_t(W) * H);
    Uint64 frequency = SDL_GetPerformanceFrequency(), last = 0;
    for (long n = 1; frames == 0 || n <= frames; ++n) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) return 0;
        DrawFrame(frame, int(n / 60));  // the sprites move about once a second
        SDL_UpdateTexture(texture, nullptr, frame.data(), W * 4);
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        int k = std::max(1, std::min(ow / W, oh / H));
        SDL_Rect to{(ow - W * k) / 2, (oh - H * k) / 2, W * k, H * k};
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &to);
        SDL_RenderPresent(renderer);
        // The saver's pacing: one frame per refresh where vsync does not wait,
        // on a grid of due times.
        SDL_DisplayMode mode{};
        int rate = SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate : 60;
        Uint64 period = frequency / Uint64(rate) * (vsync ? 19 : 20) / 20;
        Uint64 now = SDL_GetPerformanceCounter();
        if (!last) {
            last = now;
            continue;
        }
        Uint64 due = last + period;
        if (now < due) SDL_Delay(Uint32(((due - now) * 1000 + frequency - 1) / frequency));
        last = now < due + period ? due : now;
    }
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
