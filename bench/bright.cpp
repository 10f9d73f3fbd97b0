// The software blitters against the nearest SDL2 blits of colour-keyed RGB565
// surfaces: brightness (colour modulation), 50% mix (alpha 128), weighted mix
// (alpha modulation) and saturating add, on 60 x 60 and 640 x 480 sprites of
// which about a third of the pixels are not black, and one whole banner frame
// (clear, 30 sparkles, 7 dimmed letters).
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>

#include "el/app/host_state.h"
#include "el/draw/elDraw.h"
#include "el/draw/soft_blit_kernels.h"
#include "el/fonts/big_font.h"
#include "el/system/clock.h"
#include "platform/cpu.h"
#include "platform/resources.h"
#include "platform/run.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "resources/resources.h"
#include "show/sparkles.h"
#include "tests/support/headless_display.h"

namespace {

// Times elDraw's blending blits beside SDL2 blits of the same random sprites, then one banner
// frame in each. TheWorld builds the shared display, sprites and sheets on first use; each Sprite
// pairs an elDraw object with an SDL surface copied from it. RunOurs and RunSdl hold the timed
// loops, and the small benchmark functions pass them the one call or surface setting that differs.
// The kernel instruction set and the modes of the SDL surfaces are shared state, so whoever
// changes them puts them back after the loop.
struct Sprite {
    int w, h;
    int object = 0;              // ours
    SDL_Surface* sdl = nullptr;  // theirs, the same pixels
};

struct World {
    Sprite small{60, 60}, large{640, 480};
    SDL_Surface* sdlBack = nullptr;
    SDL_Surface* sdlLetters = nullptr;
    SDL_Surface* sdlDigits = nullptr;
};

// Returns a reference, so the same helper reads pixels in SdlCopy and writes them in MakeSprite.
// The surface must be locked, since d.lpSurface and d.lPitch come from Lock; the pitch is in
// bytes, hence 2 * x.
std::uint16_t& PixelOf(const DDSURFACEDESC& d, int x, int y) {
    return *reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(d.lpSurface) +
                                             long(y) * d.lPitch + 2L * x);
}

// An SDL copy of an object's pixels, black colour-keyed.
SDL_Surface* SdlCopy(int object, int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 16, SDL_PIXELFORMAT_RGB565);
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    // The object must be at least w x h pixels, because the loop reads that many without asking
    // for its size.
    elDraw::ObjectTable[object].Surface->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(s->pixels) +
                                             y * s->pitch)[x] = PixelOf(d, x, y);
    elDraw::ObjectTable[object].Surface->Unlock(d.lpSurface);
    SDL_SetColorKey(s, SDL_TRUE, 0);
    return s;
}

void MakeSprite(Sprite& s, std::mt19937& rng) {
    s.object = elDraw::CreateObject(s.w, s.h, 2);
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    elDraw::ObjectTable[s.object].Surface->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
    // One draw in three gives a lit pixel, and | 1 keeps that pixel from being 0, which would make
    // it transparent.
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x)
            PixelOf(d, x, y) = rng() % 3 == 0 ? std::uint16_t(rng() | 1) : 0;
    // Unlocked before the copy is made, since SdlCopy takes its own lock on this surface.
    elDraw::ObjectTable[s.object].Surface->Unlock(d.lpSurface);
    s.sdl = SdlCopy(s.object, s.w, s.h);
}

World& TheWorld() {
    // The lambda runs once, on the first call, and the world is kept until the process ends. The
    // display is opened before objects are created, and the resources are registered before
    // LoadObject asks for them by name.
    static World* world = [] {
        support::OpenHeadlessDisplay(pf::Options{});
        RegisterResources();
        auto* w = new World;
        // A fixed seed gives the same pixels in each run, so results can be compared between runs.
        std::mt19937 rng(1);
        MakeSprite(w->small, rng);
        MakeSprite(w->large, rng);
        w->sdlBack = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 16, SDL_PIXELFORMAT_RGB565);
        // 0x8410 is mid grey in RGB565 (16, 32, 16), so the blends have a destination that isn't
        // black.
        SDL_FillRect(w->sdlBack, nullptr, 0x8410);
        LetterObject = elDraw::LoadObject("BITMAP1", 2);
        DigitObject = elDraw::LoadObject("BITMAP3", 2);
        // 360 x 300 is a sheet of 6 by 5 cells of 60 pixels, the layout SdlBannerFrame relies on
        // to find a letter.
        w->sdlLetters = SdlCopy(LetterObject, 360, 300);
        w->sdlDigits = SdlCopy(DigitObject, 440, 64);
        elSystem::SeedRandom(1);
        InitSparkles();
        return w;
    }();
    return *world;
}

Sprite& SpriteOf(const benchmark::State& state) {
    // A size other than 60 selects the large sprite. The first call also builds the world, before
    // the timed loop starts.
    return state.range(0) == 60 ? TheWorld().small : TheWorld().large;
}

void ChooseIsa(benchmark::State& state) {
    const auto level = state.range(1) >= 0 ? pf::SimdLevel(state.range(1)) : pf::CpuSimdLevel();
    if (pf::LimitSimdLevel(level) != level) state.SkipWithError("instruction set not available");
}

template <class Put>
void RunOurs(benchmark::State& state, Put put) {
    Sprite& s = SpriteOf(state);
    ChooseIsa(state);
    for (auto _ : state) benchmark::DoNotOptimize(put(s));
    state.SetItemsProcessed(state.iterations() * s.w * s.h);
    pf::LimitSimdLevel(pf::SimdLevel::Avx512);
}

template <class Prepare>
void RunSdl(benchmark::State& state, Prepare prepare) {
    Sprite& s = SpriteOf(state);
    prepare(s.sdl);
    for (auto _ : state) {
        // Made anew in each pass because SDL_BlitSurface stores the clipped rectangle in it.
        SDL_Rect to{0, 0, s.w, s.h};
        benchmark::DoNotOptimize(SDL_BlitSurface(s.sdl, nullptr, TheWorld().sdlBack, &to));
    }
    state.SetItemsProcessed(state.iterations() * s.w * s.h);
    // The surface is shared by the SDL benchmarks, so modulation and blend mode go back to
    // neutral; otherwise the next one would also pay for this one's settings.
    SDL_SetSurfaceColorMod(s.sdl, 255, 255, 255);
    SDL_SetSurfaceAlphaMod(s.sdl, 255);
    SDL_SetSurfaceBlendMode(s.sdl, SDL_BLENDMODE_NONE);
}

void Bright(benchmark::State& state) {
    RunOurs(state, [](Sprite& s) { return elDraw::PutBright(0, 0, 0.5f, s.object, 0, 0, s.w, s.h); });
}
void SdlColorMod(benchmark::State& state) {
    // 128 / 255 is about 0.502, the nearest step above the 0.5 given to PutBright.
    RunSdl(state, [](SDL_Surface* s) { SDL_SetSurfaceColorMod(s, 128, 128, 128); });
}
void Half(benchmark::State& state) {
    RunOurs(state, [](Sprite& s) { return elDraw::PutHalf(0, 0, s.object, 0, 0, s.w, s.h); });
}
void SdlAlpha128(benchmark::State& state) {
    RunSdl(state, [](SDL_Surface* s) {
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceAlphaMod(s, 128);
    });
}
// 0.3 takes the short integer form, 0.1 the wide one.
void Alpha(benchmark::State& state) {
    // The argument is in tenths because benchmark arguments are integers: 3 becomes 0.3.
    const float alpha = state.range(2) / 10.0f;
    RunOurs(state, [alpha](Sprite& s) {
        return elDraw::PutAlpha(0, 0, alpha, s.object, 0, 0, s.w, s.h);
    });
}
void SdlAlphaMod(benchmark::State& state) {
    RunSdl(state, [](SDL_Surface* s) {
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
        // 77 / 255 is about 0.302, so this is the peer of the 0.3 run.
        SDL_SetSurfaceAlphaMod(s, 77);
    });
}
void Add(benchmark::State& state) {
    RunOurs(state, [](Sprite& s) { return elDraw::PutAdd(0, 0, s.object, 0, 0, s.w, s.h); });
}
void SdlAdd(benchmark::State& state) {
    RunSdl(state, [](SDL_Surface* s) { SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_ADD); });
}

// A banner frame without its presentation: clear, 30 keyed sparkles, 7 dimmed letters.
void BannerFrame(benchmark::State& state) {
    TheWorld();
    ChooseIsa(state);
    static const char name[] = "MORIVEL";
    elSystem::FrameDelta = 0.0f;
    for (auto _ : state) {
        elDraw::ClearScreen();
        UpdateSparkles();
        for (int i = 0; i < 7; ++i) {
            FadeLevel = 5.0f;
            BigFont(110 + 60 * i, 210, name + i, 1);
        }
    }
    pf::LimitSimdLevel(pf::SimdLevel::Avx512);
}
void SdlBannerFrame(benchmark::State& state) {
    World& w = TheWorld();
    SDL_SetSurfaceColorMod(w.sdlLetters, 128, 128, 128);
    static const char name[] = "MORIVEL";
    for (auto _ : state) {
        SDL_FillRect(w.sdlBack, nullptr, 0);
        for (const Sparkle& s : SparkleField) {
            SDL_Rect from{0, 60, 3, 3}, to{int(s.X), int(s.Y), 3, 3};
            SDL_BlitSurface(w.sdlDigits, &from, w.sdlBack, &to);
        }
        for (int i = 0; i < 7; ++i) {
            const int k = name[i] - 'A';
            SDL_Rect from{60 * (k % 6), 60 * (k / 6), 60, 60}, to{110 + 60 * i, 210, 60, 60};
            SDL_BlitSurface(w.sdlLetters, &from, w.sdlBack, &to);
        }
    }
    SDL_SetSurfaceColorMod(w.sdlLetters, 255, 255, 255);
}

// Arguments: sprite size, instruction set (-1 the best), alpha in tenths.
void Sizes(benchmark::internal::Benchmark* b) {
    // Three values are given even where a benchmark reads fewer, so range(1) and range(2) have the
    // same meaning throughout.
    for (int size : {60, 640}) b->Args({size, -1, 0});
}
void SizesAndIsas(benchmark::internal::Benchmark* b) {
    for (int size : {60, 640})
        for (int isa : {-1, 1, 0}) b->Args({size, isa, 0});
}
void AlphaArgs(benchmark::internal::Benchmark* b) {
    for (int size : {60, 640})
        for (int tenths : {3, 1}) b->Args({size, -1, tenths});
}

}  // namespace

BENCHMARK(Bright)->Apply(SizesAndIsas);
BENCHMARK(SdlColorMod)->Apply(Sizes);
BENCHMARK(Half)->Apply(Sizes);
BENCHMARK(SdlAlpha128)->Apply(Sizes);
BENCHMARK(Alpha)->Apply(AlphaArgs);
BENCHMARK(SdlAlphaMod)->Apply(Sizes);
BENCHMARK(Add)->Apply(Sizes);
BENCHMARK(SdlAdd)->Apply(Sizes);
// The first argument is a filler: ChooseIsa reads the instruction set from range(1), and
// BannerFrame has no sprite size.
BENCHMARK(BannerFrame)->Args({0, -1})->Args({0, 1});
BENCHMARK(SdlBannerFrame);

BENCHMARK_MAIN();
