// Many keyed sprites: 30 to 3000 blits of a 3 x 3 sparkle or a 60 x 60 glyph
// per round, spread over the frame, through elDraw::Put (clipping, BltFast)
// against SDL_BlitSurface of the same pictures. Counters give the time per blit.
#include <benchmark/benchmark.h>

#include "bench/show_frame.h"

namespace {

using namespace bench_show;

void Count(benchmark::State& state) {
    state.counters["per_blit"] = benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                                                    benchmark::Counter::kIsRate |
                                                        benchmark::Counter::kInvert);
}

void BM_ElDrawPut(benchmark::State& state, int size) {
    ElDrawScreen screen;
    const std::vector<Point> points = SpreadPoints(int(state.range(0)), size);
    for (auto _ : state) {
        if (size == 3) {
            for (const Point& p : points) elDraw::Put(p.x, p.y, screen.sparkle, 0, 0, 3, 3);
        } else {
            int i = 0;
            for (const Point& p : points) screen.Letter(i++, p.x, p.y);
        }
        benchmark::ClobberMemory();
    }
    Count(state);
}

void BM_Sdl2Blit(benchmark::State& state, int size) {
    SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, W, H, 16, SDL_PIXELFORMAT_RGB565);
    SdlPictures pictures;
    const std::vector<Point> points = SpreadPoints(int(state.range(0)), size);
    for (auto _ : state) {
        if (size == 3) {
            for (const Point& p : points) {
                SDL_Rect to{p.x, p.y, 3, 3};
                SDL_BlitSurface(pictures.sparkle, nullptr, back, &to);
            }
        } else {
            int i = 0;
            for (const Point& p : points) pictures.Letter(back, i++, p.x, p.y);
        }
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(back);
    Count(state);
}

BENCHMARK_CAPTURE(BM_ElDrawPut, 3x3, 3)->Arg(30)->Arg(300)->Arg(3000)->MinWarmUpTime(0.2);
BENCHMARK_CAPTURE(BM_Sdl2Blit, 3x3, 3)->Arg(30)->Arg(300)->Arg(3000)->MinWarmUpTime(0.2);
BENCHMARK_CAPTURE(BM_ElDrawPut, 60x60, 60)->Arg(30)->Arg(300)->Arg(3000)->MinWarmUpTime(0.2);
BENCHMARK_CAPTURE(BM_Sdl2Blit, 60x60, 60)->Arg(30)->Arg(300)->Arg(3000)->MinWarmUpTime(0.2);

}  // namespace

BENCHMARK_MAIN();
