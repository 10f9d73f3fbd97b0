// The effects against the nearest peers doing the same work, in one run:
// PutRotateZoom of a 128 x 128 sprite into a 256 x 256 rectangle against
// SDL2_gfx's rotozoomSurface (then blitted into place) and pixman's
// transformed composite (nearest filter); BlurRect and ZoomRect2 of a
// 320 x 240 rectangle against pixman's convolution (2 x 2 box) and scaled
// composite, each from the back buffer into a scratch picture and copied
// back, as the effects work in place; PutWobble of 640 x 480 against the same
// lines put one by one with SDL_BlitSurface.
#include <SDL.h>
#include <SDL2_rotozoom.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <cstring>
#include <vector>

#include "el/app/host_state.h"
#include "el/draw/elDraw.h"
#include "el/draw/soft_blit_kernels.h"
#include "el/system/clock.h"
#include "platform/cpu.h"
#include "platform/resources.h"
#include "platform/run.h"
#include "platform/window.h"
#include "tests/support/headless_display.h"

namespace {

// Times elDraw's rotation, blur, zoom and wobble, and sets each beside SDL2, SDL2_gfx or pixman
// doing like work. TheWorld makes the random pictures once and hands the same pixels to the elDraw
// objects, the SDL surfaces and the pixman images. The benchmarks draw into back buffers that stay
// in use from one to the next, so a pass works on what earlier passes left. Settings on the shared
// pixman images are undone after a loop that would disturb a later one, and ChosenIsa does the
// same for the kernel instruction set.
constexpr int Sprite = 128, Dest = 256;
constexpr int Angle = 30;
// The disc in the sprite grows to 192 pixels across and fits the 256-pixel rectangle at whatever
// angle. The turned square doesn't quite: 192 * (cos 30 + sin 30) is about 262, so its black
// corners fall outside.
constexpr float Zoom = 1.5f;
constexpr int RectW = 320, RectH = 240;

// A picture with its own pixels, shared by ours and the peers.
struct Picture {
    int w, h;
    std::vector<std::uint16_t> rgb565;
    // Row by row without padding: in a picture 128 wide, At(3, 2) is element 259. x must be below
    // w and y below h.
    std::uint16_t& At(int x, int y) { return rgb565[std::size_t(y) * w + x]; }
};

// A disc of coloured noise on black (about a fifth of the square is black).
Picture MakeSprite(std::mt19937& rng) {
    Picture p{Sprite, Sprite, std::vector<std::uint16_t>(Sprite * Sprite)};
    for (int y = 0; y < Sprite; ++y)
        for (int x = 0; x < Sprite; ++x) {
            const double dx = x - 63.5, dy = y - 63.5;
            // The centre 63.5 lies between the two middle pixels, so the disc of radius 64 touches
            // all four sides. | 1 keeps its pixels from being 0, leaving black to the corners
            // alone.
            p.At(x, y) = dx * dx + dy * dy < 64.0 * 64.0 ? std::uint16_t(rng() | 1) : 0;
        }
    return p;
}

Picture MakeScene(std::mt19937& rng, int w, int h) {
    Picture p{w, h, std::vector<std::uint16_t>(std::size_t(w) * h)};
    // Unlike the sprite's disc, a scene may hold 0 by chance.
    for (auto& v : p.rgb565) v = std::uint16_t(rng());
    return p;
}

void CopyInto(IDirectDrawSurface* s, const Picture& p) {
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
    // Copied row by row because the surface's pitch may be larger than the picture's 2 * w bytes.
    // The surface must be 16 bits deep and at least as large as the picture.
    for (int y = 0; y < p.h; ++y)
        std::memcpy(static_cast<std::uint8_t*>(d.lpSurface) + y * d.lPitch, &p.rgb565[std::size_t(y) * p.w],
                    std::size_t(p.w) * 2);
    s->Unlock(d.lpSurface);
}

SDL_Surface* SdlCopy(const Picture& p) {
    // The copy has no colour key; TheWorld adds one to the sprite and the wobble but leaves the
    // back buffer without.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, p.w, p.h, 16, SDL_PIXELFORMAT_RGB565);
    for (int y = 0; y < p.h; ++y)
        std::memcpy(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch, &p.rgb565[std::size_t(y) * p.w],
                    std::size_t(p.w) * 2);
    return s;
}

struct World {
    Picture sprite, scene, wobble;
    int spriteObject = 0, wobbleObject = 0;
    SDL_Surface* sdlSprite = nullptr;  // colour key black
    SDL_Surface* sdlWobble = nullptr;
    SDL_Surface* sdlBack = nullptr;
    // The pixman images use the pixels of this vector and the two below without owning them. The
    // vectors must not be resized or freed while the images exist.
    std::vector<std::uint32_t> argbSprite;  // pixman's source: alpha 0 where black
    std::vector<std::uint16_t> pixBack, pixScratch;
    pixman_image_t* pixSprite = nullptr;
    pixman_image_t* pixBackImage = nullptr;
    pixman_image_t* pixScratchImage = nullptr;
};

World& TheWorld() {
    static World* world = [] {
        support::OpenHeadlessDisplay(pf::Options{});
        auto* w = new World;
        // One generator with a fixed seed feeds the three pictures in turn, so changing their
        // order or size changes the pixels of those after.
        std::mt19937 rng(7);
        w->sprite = MakeSprite(rng);
        w->scene = MakeScene(rng, 640, 480);
        w->wobble = MakeScene(rng, 640, 480);
        for (int i = 0; i < 640 * 480; i += 3) w->wobble.rgb565[std::size_t(i)] = 0;  // a third keyed
        w->spriteObject = elDraw::CreateObject(Sprite, Sprite, 2);
        CopyInto(elDraw::ObjectTable[w->spriteObject].Surface, w->sprite);
        w->wobbleObject = elDraw::CreateObject(640, 480, 2);
        CopyInto(elDraw::ObjectTable[w->wobbleObject].Surface, w->wobble);
        // The same scene goes into elDraw's back buffer, sdlBack and pixBack, so the three start
        // from equal pixels.
        CopyInto(elDraw::Display.Back, w->scene);

        w->sdlSprite = SdlCopy(w->sprite);
        SDL_SetColorKey(w->sdlSprite, SDL_TRUE, 0);
        w->sdlWobble = SdlCopy(w->wobble);
        SDL_SetColorKey(w->sdlWobble, SDL_TRUE, 0);
        w->sdlBack = SdlCopy(w->scene);

        for (std::uint16_t p : w->sprite.rgb565) {
            // Stretches 5 and 6 bits to 8 so that full stays full: 31 becomes 255, and a red of 16
            // becomes 16 * 255 / 31 = 131.
            const std::uint32_t r = (p >> 11) * 255 / 31, g = ((p >> 5) & 63) * 255 / 63, b = (p & 31) * 255 / 31;
            // Black gets alpha 0 and the rest 255, so that PIXMAN_OP_OVER leaves the destination
            // alone where a colour key would.
            w->argbSprite.push_back(p ? 0xFF000000u | r << 16 | g << 8 | b : 0);
        }
        // Made only after the loop has filled argbSprite, since push_back may move the pixels and
        // leave the image with an old pointer.
        w->pixSprite = pixman_image_create_bits(PIXMAN_a8r8g8b8, Sprite, Sprite, w->argbSprite.data(), Sprite * 4);
        w->pixBack = w->scene.rgb565;
        w->pixBackImage = pixman_image_create_bits(PIXMAN_r5g6b5, 640, 480,
                                                   reinterpret_cast<std::uint32_t*>(w->pixBack.data()), 640 * 2);
        // Sized before its image is made, for the same reason. The contents don't matter, as the
        // effects write the scratch picture before copying from it.
        w->pixScratch.resize(640 * 480);
        w->pixScratchImage = pixman_image_create_bits(
            PIXMAN_r5g6b5, 640, 480, reinterpret_cast<std::uint32_t*>(w->pixScratch.data()), 640 * 2);
        return w;
    }();
    return *world;
}

// Ours on the instruction set of the argument (-1 the best the processor has)
// for the life of the object.
struct ChosenIsa {
    explicit ChosenIsa(benchmark::State& state) {
        const auto level = state.range(0) >= 0 ? pf::SimdLevel(state.range(0)) : pf::CpuSimdLevel();
        if (pf::LimitSimdLevel(level) != level)
            state.SkipWithError("instruction set not available");
    }
    ~ChosenIsa() { pf::LimitSimdLevel(pf::SimdLevel::Avx512); }
};

// ---- Rotation with zoom ----

void RotateZoom_Ours(benchmark::State& state) {
    World& w = TheWorld();
    ChosenIsa isa(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(elDraw::PutRotateZoom(100, 100, 100 + Dest, 100 + Dest, Angle, Zoom,
                                                       w.spriteObject, 0, 0, Sprite, Sprite));
    // Counts the whole 256 x 256 rectangle, black pixels included, as the two peers do, so the
    // rates compare directly.
    state.SetItemsProcessed(state.iterations() * Dest * Dest);
}

void RotateZoom_SdlGfx(benchmark::State& state) {
    World& w = TheWorld();
    for (auto _ : state) {
        // Returns a new surface each time, so its allocation and release are part of the measured
        // cost.
        SDL_Surface* r = rotozoomSurface(w.sdlSprite, Angle, Zoom, SMOOTHING_OFF);
        // Centres the result on the rectangle that the others fill. A result 264 pixels wide would
        // start at 100 + (256 - 264) / 2 = 96, a little outside it.
        SDL_Rect to{100 + (Dest - r->w) / 2, 100 + (Dest - r->h) / 2, r->w, r->h};
        benchmark::DoNotOptimize(SDL_BlitSurface(r, nullptr, w.sdlBack, &to));
        SDL_FreeSurface(r);
    }
    state.SetItemsProcessed(state.iterations() * Dest * Dest);
}

void RotateZoom_Pixman(benchmark::State& state) {
    World& w = TheWorld();
    // Destination to source: about the destination's centre, turned back and shrunk.
    const double a = Angle * std::numbers::pi / 180, c = std::cos(a) / Zoom, s = std::sin(a) / Zoom;
    pixman_f_transform f{};
    // The last column makes the centres meet: destination (128, 128) gives (c + s) * 128 + 64 - (c
    // + s) * 128 = 64, the sprite's middle. With c about 0.577 and s about 0.333 the offset is
    // about -52.6.
    f.m[0][0] = c, f.m[0][1] = s, f.m[0][2] = Sprite / 2.0 - (c + s) * Dest / 2.0;
    f.m[1][0] = -s, f.m[1][1] = c, f.m[1][2] = Sprite / 2.0 - (c - s) * Dest / 2.0;
    f.m[2][2] = 1;
    // Built in floating point, then converted, because pixman images take their transform in 16.16
    // fixed point.
    pixman_transform_t t;
    pixman_transform_from_pixman_f_transform(&t, &f);
    pixman_image_set_transform(w.pixSprite, &t);
    pixman_image_set_filter(w.pixSprite, PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_OVER, w.pixSprite, nullptr, w.pixBackImage, 0, 0, 0, 0, 100, 100,
                                 Dest, Dest);
    pixman_image_set_transform(w.pixSprite, nullptr);
    state.SetItemsProcessed(state.iterations() * Dest * Dest);
}

BENCHMARK(RotateZoom_Ours)->Arg(-1)->Arg(0);
BENCHMARK(RotateZoom_SdlGfx);
BENCHMARK(RotateZoom_Pixman);

// ---- In-place effects: pixman works into a scratch picture, then copies back ----

void CopyBack(World& w, int x, int y, int width, int height) {
    // pixman_blt takes strides in 32-bit units, not bytes: 640 pixels of 2 bytes are 1280 / 4 =
    // 320. The source is read from the scratch picture's top left corner, where the composites put
    // their result.
    pixman_blt(reinterpret_cast<std::uint32_t*>(w.pixScratch.data()),
               reinterpret_cast<std::uint32_t*>(w.pixBack.data()), 640 * 2 / 4, 640 * 2 / 4, 16, 16, 0, 0,
               x, y, width, height);
}

void Blur_Ours(benchmark::State& state) {
    ChosenIsa isa(state);
    for (auto _ : state) benchmark::DoNotOptimize(elDraw::BlurRect(100, 100, RectW, RectH));
    state.SetItemsProcessed(state.iterations() * RectW * RectH);
}

void Blur_Pixman(benchmark::State& state) {
    World& w = TheWorld();
    // A 2 x 2 box of equal weights.
    const pixman_fixed_t params[] = {pixman_int_to_fixed(2), pixman_int_to_fixed(2),
                                     pixman_double_to_fixed(0.25), pixman_double_to_fixed(0.25),
                                     pixman_double_to_fixed(0.25), pixman_double_to_fixed(0.25)};
    // The 6 values are the width and height of the kernel followed by its 2 * 2 weights, which add
    // up to 1 and so keep the brightness.
    pixman_image_set_filter(w.pixBackImage, PIXMAN_FILTER_CONVOLUTION, params, 6);
    for (auto _ : state) {
        // Reads from (100, 100) of the back picture and writes to (0, 0) of the scratch one, where
        // CopyBack expects it.
        pixman_image_composite32(PIXMAN_OP_SRC, w.pixBackImage, nullptr, w.pixScratchImage, 100, 100, 0, 0,
                                 0, 0, RectW, RectH);
        CopyBack(w, 100, 100, RectW, RectH);
    }
    // The filter belongs to the shared back picture and would still apply when a later benchmark
    // reads from it.
    pixman_image_set_filter(w.pixBackImage, PIXMAN_FILTER_NEAREST, nullptr, 0);
    state.SetItemsProcessed(state.iterations() * RectW * RectH);
}

void Zoom2_Ours(benchmark::State& state) {
    ChosenIsa isa(state);
    for (auto _ : state) benchmark::DoNotOptimize(elDraw::ZoomRect2(0, 0, RectW, RectH, 0));
    state.SetItemsProcessed(state.iterations() * RectW * RectH);
}

void Zoom2_Pixman(benchmark::State& state) {
    World& w = TheWorld();
    pixman_transform_t half;
    // A pixman transform leads from destination to source, so a factor of 0.5 doubles the picture:
    // destination column 639 reads source column 319.
    pixman_transform_init_scale(&half, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
    pixman_image_set_transform(w.pixBackImage, &half);
    pixman_image_set_filter(w.pixBackImage, PIXMAN_FILTER_NEAREST, nullptr, 0);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_SRC, w.pixBackImage, nullptr, w.pixScratchImage, 0, 0, 0, 0, 0, 0,
                                 2 * RectW, 2 * RectH);
        CopyBack(w, 0, 0, 2 * RectW, 2 * RectH);
    }
    pixman_image_set_transform(w.pixBackImage, nullptr);
    // Counts source pixels, 76800 a pass, though the composite writes four times as many;
    // Zoom2_Ours counts the same way.
    state.SetItemsProcessed(state.iterations() * RectW * RectH);
}

BENCHMARK(Blur_Ours)->Arg(-1)->Arg(1)->Arg(0);
BENCHMARK(Blur_Pixman);
BENCHMARK(Zoom2_Ours)->Arg(-1)->Arg(1)->Arg(0);
BENCHMARK(Zoom2_Pixman);

// ---- The wobble: 480 keyed lines of 640 pixels ----

constexpr int WobbleAmplitude = 20;
constexpr float WobbleSpeed = 90.0f;

void Wobble_Ours(benchmark::State& state) {
    World& w = TheWorld();
    // A fixed step of a sixtieth of a second makes the speed of 90 come to 1.5 a frame, the step
    // that the SDL version adds by hand.
    elSystem::FrameDelta = 1.0f / 60;
    for (auto _ : state)
        elDraw::PutWobble(0, 0, WobbleAmplitude, 0, WobbleSpeed, w.wobbleObject, 0, 0, 640, 480, 0);
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}

void Wobble_SdlBlitSurface(benchmark::State& state) {
    World& w = TheWorld();
    float phase = 0;
    for (auto _ : state) {
        for (int i = 0; i < 480; ++i) {
            // Line number plus phase is an angle in degrees, so the wave repeats after 360 lines.
            const double a = double(i + int(phase)) * std::numbers::pi * 2 / 360;
            const int o = int(WobbleAmplitude * std::cos(a));
            // A shifted line sticks out on one side and SDL clips it, writing the result into the
            // destination rectangle, so that is made anew for each line.
            SDL_Rect from{0, i, 640, 1}, to{o, i, 640, 1};
            SDL_BlitSurface(w.sdlWobble, &from, w.sdlBack, &to);
        }
        phase += WobbleSpeed / 60;
        // Keeps the phase within one turn; at 1.5 a frame it comes round after 240 frames.
        if (phase >= 360) phase -= 360;
    }
    state.SetItemsProcessed(state.iterations() * 640 * 480);
}

BENCHMARK(Wobble_Ours);
BENCHMARK(Wobble_SdlBlitSurface);

}  // namespace

BENCHMARK_MAIN();
