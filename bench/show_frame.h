// The show's frame for benchmarks: an open 640 x 480 x 16 display with a 3 x 3
// sparkle and a sheet of 26 glyphs of 60 x 60 (about a third lit), the same
// pictures as SDL2 surfaces, and the positions they are drawn at.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <ctime>
#include <vector>

#include "el/app/host_state.h"
#include "el/draw/elDraw.h"
#include "platform/run.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace bench_show {

// Builds the same sparkle and glyph sheet twice, as elDraw objects and as SDL2 surfaces, so that
// benchmarks can draw equal pictures through either library. Both Make functions hand their pixel
// memory to FillRows, which asks a pixel rule for each value, so the two sets cannot drift apart.
// ElDrawScreen also starts the platform, window and display, and closes them in its destructor; it
// works on the global Host and elDraw::Display, so keep one alive at a time.
constexpr int W = 640, H = 480, Glyph = 60, Glyphs = 26, Sparkles = 30, Letters = 7;

// Monotonic nanoseconds, for benchmarks that time two sides in alternate batches.
inline double NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    // A double holds whole nanoseconds exactly up to 2^53, about 104 days on this clock.
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

struct Point {
    int x, y;
};

// Points spread over the frame (some cut by its edges).
inline std::vector<Point> SpreadPoints(int count, int size) {
    std::vector<Point> points;
    // The fixed seed gives the same points on every call with the same arguments.
    std::uint32_t seed = 12345;
    for (int i = 0; i < count; ++i) {
        // The upper 16 bits are used because the low bits of such a generator repeat quickly; they
        // also keep the int from being negative. For size 60, x is 0 to 698 less 29, so -29 to
        // 669.
        seed = seed * 1103515245 + 12345;
        int x = int(seed >> 16) % (W + size - 1) - (size - 1) / 2;
        seed = seed * 1103515245 + 12345;
        int y = int(seed >> 16) % (H + size - 1) - (size - 1) / 2;
        points.push_back({x, y});
    }
    return points;
}

inline std::uint16_t GlyphPixel(int g, int x, int y) {
    int dx = x - 30, dy = y - 30, r = dx * dx + dy * dy;
    // A ring between radii of about 17 and 30, plus upright bars 13 columns apart that shift with
    // g, so neighbouring glyphs differ. For g = 2 the bars are at x = 11, 24, 37 and 50.
    bool lit = (r < 900 && r > 300) || ((x + g) % 13 == 0 && r < 900);
    return lit ? 0xFFFF : 0;
}
inline std::uint16_t SparklePixel(int, int x, int y) { return (x == 1 || y == 1) ? 0xFFFF : 0; }
using PixelRule = std::uint16_t (*)(int, int, int);

inline void FillRows(void* pixels, long pitch, int width, int height, PixelRule pixel, int cell) {
    for (int y = 0; y < height; ++y) {
        // The pitch is in bytes and may exceed the row's width, hence the step through char*.
        auto* row = reinterpret_cast<std::uint16_t*>(static_cast<char*>(pixels) + y * pitch);
        for (int x = 0; x < width; ++x) row[x] = pixel(x / cell, x % cell, y);
    }
}

inline LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// elDraw on the headless backend, full screen.
struct ElDrawScreen {
    int sparkle = 0, sheet = 0;

    explicit ElDrawScreen(bool flipChain = false) {
        pf::Start(pf::Options{});
        if (flipChain) pf::AddDisplayDevice();
        WNDCLASS wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "BENCH";
        RegisterClass(&wc);
        Program.MainWindow = CreateWindowEx(0, "BENCH", "bench", WS_POPUP, 0, 0, W, H, nullptr,
                                            nullptr, nullptr, nullptr);
        elDraw::Display.FullScreen = 1;
        elDraw::Screen(W, H, 2);
        sparkle = Make(3, 3, SparklePixel, 3);
        sheet = Make(Glyph * Glyphs, Glyph, GlyphPixel, Glyph);
    }
    ~ElDrawScreen() {
        elDraw::CloseScreen();
        pf::Shutdown();
    }
    static int Make(int width, int height, PixelRule pixel, int cell) {
        int object = elDraw::CreateObject(width, height, 2);
        IDirectDrawSurface* s = elDraw::ObjectTable[object].Surface;
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
        FillRows(desc.lpSurface, desc.lPitch, width, height, pixel, cell);
        s->Unlock(desc.lpSurface);
        return object;
    }
    void Letter(int i, int x, int y) const {
        int g = (i * 5) % Glyphs;
        elDraw::Put(x, y, sheet, Glyph * g, 0, Glyph * g + Glyph, Glyph);
    }
};

// The same pictures as keyed SDL2 surfaces.
struct SdlPictures {
    SDL_Surface* sparkle = Make(3, 3, SparklePixel, 3);
    SDL_Surface* sheet = Make(Glyph * Glyphs, Glyph, GlyphPixel, Glyph);

    // A copy would free both surfaces a second time. Deleting it also removes the implicit default
    // constructor, so that is asked for below.
    SdlPictures(const SdlPictures&) = delete;
    SdlPictures() = default;
    ~SdlPictures() {
        SDL_FreeSurface(sparkle);
        SDL_FreeSurface(sheet);
    }
    static SDL_Surface* Make(int width, int height, PixelRule pixel, int cell) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 16, SDL_PIXELFORMAT_RGB565);
        FillRows(s->pixels, s->pitch, width, height, pixel, cell);
        // 0 is what the pixel rules give for unlit pixels, so those are skipped in a blit.
        SDL_SetColorKey(s, SDL_TRUE, 0);
        return s;
    }
    void Letter(SDL_Surface* back, int i, int x, int y) const {
        int g = (i * 5) % Glyphs;
        SDL_Rect from{Glyph * g, 0, Glyph, Glyph}, to{x, y, Glyph, Glyph};
        SDL_BlitSurface(sheet, &from, back, &to);
    }
};

}  // namespace bench_show
