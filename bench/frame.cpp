// One frame of the show: clear, 30 sparkles of 3 x 3, 7 glyphs of 60 x 60 from
// a sheet, present. elDraw against the same frame in SDL2 and against the limit
// (memset of the frame, memcpy of the blitted pixels and of the presented frame).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "el/draw/elDraw.h"
#include "host/host_state.h"
#include "platform/display_testing.h"
#include "platform/run.h"
#include "platform/window.h"

namespace {

constexpr int W = 640, H = 480, Glyph = 60, Glyphs = 26, Sparkles = 30, Letters = 7;

struct Point {
    int x, y;
};

// Fixed positions: sparkles all over the frame (some cut by the edges), a line of letters.
std::vector<Point> SparklePoints() {
    std::vector<Point> points;
    std::uint32_t seed = 12345;
    for (int i = 0; i < Sparkles; ++i) {
        seed = seed * 1103515245 + 12345;
        int x = int(seed >> 16) % (W + 2) - 1;
        seed = seed * 1103515245 + 12345;
        int y = int(seed >> 16) % (H + 2) - 1;
        points.push_back({x, y});
    }
    return points;
}

// A glyph pixel: about a third of the cell lit.
std::uint16_t GlyphPixel(int g, int x, int y) {
    int dx = x - 30, dy = y - 30, r = dx * dx + dy * dy;
    bool lit = (r < 900 && r > 300) || ((x + g) % 13 == 0 && r < 900);
    return lit ? 0xFFFF : 0;
}
std::uint16_t SparklePixel(int x, int y) { return (x == 1 || y == 1) ? 0xFFFF : 0; }

// ---- elDraw ----

LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}

void FillObject(int object, int width, int height, std::uint16_t (*pixel)(int, int, int), int g) {
    IDirectDrawSurface* s = elDraw::ObjectTable[object].Surface;
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(static_cast<char*>(desc.lpSurface) +
                                                     y * desc.lPitch);
        for (int x = 0; x < width; ++x) row[x] = pixel(g < 0 ? x / Glyph : g, x % Glyph, y);
    }
    s->Unlock(desc.lpSurface);
}

struct ElDrawFrame {
    int sparkle = 0, sheet = 0;
    std::vector<Point> points = SparklePoints();

    explicit ElDrawFrame(bool flipChain) {
        pf::Start(pf::Options{});
        if (flipChain) pf::AddDisplayDevice();
        WNDCLASS wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "BENCH";
        RegisterClass(&wc);
        Host.MainWindow = CreateWindowEx(0, "BENCH", "bench", WS_POPUP, 0, 0, W, H,
                                             nullptr, nullptr, nullptr, nullptr);
        elDraw::Display.FullScreen = 1;
        elDraw::Screen(W, H, 2);
        sparkle = elDraw::CreateObject(3, 3, 2);
        sheet = elDraw::CreateObject(Glyph * Glyphs, Glyph, 2);
        FillObject(sparkle, 3, 3, [](int, int x, int y) { return SparklePixel(x, y); }, 0);
        FillObject(sheet, Glyph * Glyphs, Glyph, GlyphPixel, -1);
    }
    ~ElDrawFrame() {
        elDraw::CloseScreen();
        pf::Shutdown();
    }
    void Run() {
        elDraw::ClearScreen();
        for (const Point& p : points) elDraw::Put(p.x, p.y, sparkle, 0, 0, 3, 3);
        for (int i = 0; i < Letters; ++i) {
            int g = (i * 5) % Glyphs;
            elDraw::Put(110 + Glyph * i, 210, sheet, Glyph * g, 0, Glyph * g + Glyph, Glyph);
        }
        elDraw::Flip();
    }
};

void BM_ElDrawFrame(benchmark::State& state) {
    ElDrawFrame frame(state.range(0) != 0);
    for (auto _ : state) {
        frame.Run();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ElDrawFrame)->ArgName("flipChain")->Arg(0)->Arg(1);

// ---- SDL2 ----

SDL_Surface* Surface565(int width, int height) {
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 16, SDL_PIXELFORMAT_RGB565);
}

void FillSdl(SDL_Surface* s, std::uint16_t (*pixel)(int, int, int), int g) {
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(static_cast<char*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) row[x] = pixel(g < 0 ? x / Glyph : g, x % Glyph, y);
    }
    SDL_UnlockSurface(s);
}

void BM_Sdl2Frame(benchmark::State& state) {
    SDL_Surface* back = Surface565(W, H);
    SDL_Surface* front = Surface565(W, H);
    SDL_Surface* sparkle = Surface565(3, 3);
    SDL_Surface* sheet = Surface565(Glyph * Glyphs, Glyph);
    FillSdl(sparkle, [](int, int x, int y) { return SparklePixel(x, y); }, 0);
    FillSdl(sheet, GlyphPixel, -1);
    SDL_SetColorKey(sparkle, SDL_TRUE, 0);
    SDL_SetColorKey(sheet, SDL_TRUE, 0);
    std::vector<Point> points = SparklePoints();
    for (auto _ : state) {
        SDL_FillRect(back, nullptr, 0);
        for (const Point& p : points) {
            SDL_Rect to{p.x, p.y, 3, 3};
            SDL_BlitSurface(sparkle, nullptr, back, &to);
        }
        for (int i = 0; i < Letters; ++i) {
            int g = (i * 5) % Glyphs;
            SDL_Rect from{Glyph * g, 0, Glyph, Glyph}, to{110 + Glyph * i, 210, Glyph, Glyph};
            SDL_BlitSurface(sheet, &from, back, &to);
        }
        SDL_BlitSurface(back, nullptr, front, nullptr);
        benchmark::ClobberMemory();
    }
    for (SDL_Surface* s : {back, front, sparkle, sheet}) SDL_FreeSurface(s);
}
BENCHMARK(BM_Sdl2Frame);

// ---- The limit ----

void BM_LimitFrame(benchmark::State& state) {
    const std::size_t frameBytes = std::size_t(W) * H * 2;
    std::vector<std::uint8_t> back(frameBytes), front(frameBytes);
    std::vector<std::uint8_t> source(Glyph * Glyph * 2 * Letters + 9 * 2 * Sparkles, 1);
    const std::size_t sparkleBytes = 9 * 2, glyphBytes = Glyph * Glyph * 2;
    for (auto _ : state) {
        std::memset(back.data(), 0, frameBytes);
        std::size_t at = 0;
        for (int i = 0; i < Sparkles; ++i, at += sparkleBytes)
            std::memcpy(back.data() + (i * 7919) % (frameBytes - sparkleBytes), source.data() + at,
                        sparkleBytes);
        for (int i = 0; i < Letters; ++i, at += glyphBytes)
            std::memcpy(back.data() + 270000 + i * glyphBytes, source.data() + at, glyphBytes);
        std::memcpy(front.data(), back.data(), frameBytes);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_LimitFrame);

}  // namespace

BENCHMARK_MAIN();
