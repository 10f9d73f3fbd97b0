// Blitter speed on a 640 x 480 RGB565 back buffer, side by side with memset
// and SDL2: clearing, and colour-keyed copies of a 60 x 60 glyph and a 3 x 3
// sprite out of a sprite sheet.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>

#include "platform/core/draw/pixel_kernels.h"
#include "platform/ddraw.h"

namespace {

constexpr int ScreenWidth = 640, ScreenHeight = 480;
constexpr int SheetWidth = 640, SheetHeight = 120;
constexpr int Glyph = 60;

// Sheet pixel: ten 60 x 60 glyphs (rings, about a third of each cell lit) in
// the first row of cells, small lit blocks below.
std::uint16_t SheetPixel(int x, int y) {
    if (y < Glyph) {
        double dx = x % Glyph - 29.5, dy = y - 29.5;
        double r = std::sqrt(dx * dx + dy * dy);
        bool lit = r >= 17 && r < 26;
        return lit ? std::uint16_t(0xF800 | ((x * 7 + y) & 0x07FF) | 1) : 0;
    }
    return ((x / 3 + y / 3) % 2) ? 0xFFFF : 0;
}

// Our device with a back buffer and a sheet, filled once.
struct Ours {
    IDirectDraw* dd = nullptr;
    IDirectDrawSurface* back = nullptr;
    IDirectDrawSurface* sheet = nullptr;

    Ours() {
        DirectDrawCreate(nullptr, &dd, nullptr);
        dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
        back = Make(ScreenWidth, ScreenHeight);
        sheet = Make(SheetWidth, SheetHeight);
        DDSURFACEDESC d{};
        d.dwSize = sizeof d;
        sheet->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
        for (int y = 0; y < SheetHeight; ++y) {
            auto* row = reinterpret_cast<std::uint16_t*>(static_cast<char*>(d.lpSurface) + y * d.lPitch);
            for (int x = 0; x < SheetWidth; ++x) row[x] = SheetPixel(x, y);
        }
        sheet->Unlock(nullptr);
        DDCOLORKEY black{0, 0};
        sheet->SetColorKey(DDCKEY_SRCBLT, &black);
    }
    ~Ours() { dd->Release(); }

    IDirectDrawSurface* Make(int w, int h) {
        DDSURFACEDESC d{};
        d.dwSize = sizeof d;
        // No pixel format is asked for, yet the sheet is written as 16-bit values, so the device's
        // default format has to be 16 bits deep.
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        d.dwWidth = DWORD(w);
        d.dwHeight = DWORD(h);
        d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
        IDirectDrawSurface* s = nullptr;
        dd->CreateSurface(&d, &s, nullptr);
        return s;
    }
};

// The same on SDL2 software surfaces.
struct Theirs {
    SDL_Surface* back =
        SDL_CreateRGBSurfaceWithFormat(0, ScreenWidth, ScreenHeight, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* sheet =
        SDL_CreateRGBSurfaceWithFormat(0, SheetWidth, SheetHeight, 16, SDL_PIXELFORMAT_RGB565);

    Theirs() {
        for (int y = 0; y < SheetHeight; ++y) {
            auto* row = reinterpret_cast<std::uint16_t*>(static_cast<char*>(sheet->pixels) + y * sheet->pitch);
            for (int x = 0; x < SheetWidth; ++x) row[x] = SheetPixel(x, y);
        }
        SDL_SetColorKey(sheet, SDL_TRUE, 0);
    }
    ~Theirs() {
        SDL_FreeSurface(back);
        SDL_FreeSurface(sheet);
    }
};

// ---- Clearing the back buffer ----

void BM_Clear_BltColorFill(benchmark::State& state) {
    Ours o;
    // Zeroing the structure also sets dwFillColor to 0, so the fill is black like the other
    // clears.
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    for (auto _ : state) {
        o.back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Clear_BltColorFill);

void BM_Clear_FillKernel(benchmark::State& state) {
    Ours o;
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    o.back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
    auto* bits = static_cast<std::uint8_t*>(d.lpSurface);
    for (auto _ : state) {
        pf::kernels::Fill(bits, d.lPitch, ScreenWidth, ScreenHeight, 2, 0);
        benchmark::ClobberMemory();
    }
    o.back->Unlock(nullptr);
}
BENCHMARK(BM_Clear_FillKernel);

void BM_Clear_Memset(benchmark::State& state) {
    Ours o;
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    o.back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
    for (auto _ : state) {
        std::memset(d.lpSurface, 0, std::size_t(d.lPitch) * ScreenHeight);
        benchmark::ClobberMemory();
    }
    o.back->Unlock(nullptr);
}
BENCHMARK(BM_Clear_Memset);

void BM_Clear_SdlFillRect(benchmark::State& state) {
    Theirs t;
    for (auto _ : state) {
        SDL_FillRect(t.back, nullptr, 0);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Clear_SdlFillRect);

// ---- Keyed copies out of the sheet ----

void KeyedOurs(benchmark::State& state, RECT from) {
    Ours o;
    for (auto _ : state) {
        o.back->BltFast(100, 100, o.sheet, &from, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        benchmark::ClobberMemory();
    }
}

void KeyedTheirs(benchmark::State& state, SDL_Rect from) {
    Theirs t;
    for (auto _ : state) {
        // SDL_BlitSurface writes the clipped rectangle back into its destination argument, so each
        // pass starts from a new one.
        SDL_Rect to{100, 100, from.w, from.h};
        SDL_BlitSurface(t.sheet, &from, t.back, &to);
        benchmark::ClobberMemory();
    }
}

// RECT holds exclusive right and bottom edges where SDL_Rect holds a size: 120 to 180 is the same
// third glyph as x 120 with width 60 in the SDL version.
void BM_Keyed60_BltFast(benchmark::State& state) { KeyedOurs(state, RECT{120, 0, 180, 60}); }
void BM_Keyed60_Sdl(benchmark::State& state) { KeyedTheirs(state, SDL_Rect{120, 0, 60, 60}); }
void BM_Keyed3_BltFast(benchmark::State& state) { KeyedOurs(state, RECT{3, 60, 6, 63}); }
void BM_Keyed3_Sdl(benchmark::State& state) { KeyedTheirs(state, SDL_Rect{3, 60, 3, 3}); }
BENCHMARK(BM_Keyed60_BltFast);
BENCHMARK(BM_Keyed60_Sdl);
BENCHMARK(BM_Keyed3_BltFast);
BENCHMARK(BM_Keyed3_Sdl);

// The keyed 60 x 60 loop alone, in each form.
void KeyedRect(benchmark::State& state, pf::kernels::KeyedRect16 form) {
    std::uint16_t dst[Glyph * Glyph] = {};
    std::uint16_t src[Glyph * Glyph];
    for (int i = 0; i < Glyph * Glyph; ++i) src[i] = SheetPixel(i % Glyph, i / Glyph);
    for (auto _ : state) {
        form(reinterpret_cast<std::uint8_t*>(dst), 2 * Glyph,
             reinterpret_cast<const std::uint8_t*>(src), 2 * Glyph, Glyph, Glyph, 0);
        benchmark::ClobberMemory();
    }
}
void BM_Keyed60Kernel_Plain(benchmark::State& s) { KeyedRect(s, pf::kernels::KeyedRect16Plain); }
void BM_Keyed60Kernel_Sse2(benchmark::State& s) { KeyedRect(s, pf::kernels::KeyedRect16Sse2); }
void BM_Keyed60Kernel_Best(benchmark::State& s) { KeyedRect(s, pf::kernels::Table().keyedRect16); }
BENCHMARK(BM_Keyed60Kernel_Plain);
BENCHMARK(BM_Keyed60Kernel_Sse2);
BENCHMARK(BM_Keyed60Kernel_Best);

// ---- A frame of the show: clear, 30 sparkles, 7 glyphs ----

void BM_Frame_Ours(benchmark::State& state) {
    Ours o;
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    RECT sparkle{3, 60, 6, 63};
    for (auto _ : state) {
        o.back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
        for (int i = 0; i < 30; ++i)
            o.back->BltFast(DWORD(i * 21), DWORD(i * 15), o.sheet, &sparkle, DDBLTFAST_SRCCOLORKEY);
        for (int i = 0; i < 7; ++i) {
            RECT glyph{i * Glyph, 0, i * Glyph + Glyph, Glyph};
            o.back->BltFast(DWORD(40 + i * 80), 200, o.sheet, &glyph, DDBLTFAST_SRCCOLORKEY);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Frame_Ours);

void BM_Frame_Sdl(benchmark::State& state) {
    Theirs t;
    for (auto _ : state) {
        SDL_FillRect(t.back, nullptr, 0);
        for (int i = 0; i < 30; ++i) {
            SDL_Rect from{3, 60, 3, 3}, to{i * 21, i * 15, 3, 3};
            SDL_BlitSurface(t.sheet, &from, t.back, &to);
        }
        for (int i = 0; i < 7; ++i) {
            SDL_Rect from{i * Glyph, 0, Glyph, Glyph}, to{40 + i * 80, 200, Glyph, Glyph};
            SDL_BlitSurface(t.sheet, &from, t.back, &to);
        }
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Frame_Sdl);

}  // namespace

BENCHMARK_MAIN();
