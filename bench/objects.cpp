// Many keyed sprites: 30 to 3000 blits of a 3 x 3 sparkle or a 60 x 60 glyph
// per round, spread over the frame, through elDraw::Put (clipping, BltFast)
// against SDL_BlitSurface of the same pictures. Counters give the time per blit.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/show_frame.h"

namespace {

using namespace bench_show;

// Times rounds of small transparent blits through elDraw and through SDL2, each side alone and
// then both in one loop. Every benchmark builds its surfaces and a list of points before the timed
// loop, and the loop only replays that list through the round functions. The list depends on count
// and size alone, so both sides draw at the same places. Counters divide the time by the number of
// blits: 1000 iterations of 300 points are 300000 blits.
void Count(benchmark::State& state) {
    state.counters["per_blit"] = benchmark::Counter(double(state.iterations()) * double(state.range(0)),
                                                    benchmark::Counter::kIsRate |
                                                        benchmark::Counter::kInvert);
}

// One round of blits each way.
void ElDrawRound(ElDrawScreen& screen, const std::vector<Point>& points, int size) {
    if (size == 3) {
        for (const Point& p : points) elDraw::Put(p.x, p.y, screen.sparkle, 0, 0, 3, 3);
    } else {
        int i = 0;
        for (const Point& p : points) screen.Letter(i++, p.x, p.y);
    }
    // Makes the compiler treat the drawn pixels as read, so that no blit's writes can be dropped.
    benchmark::ClobberMemory();
}

void Sdl2Round(SDL_Surface* back, SdlPictures& pictures, const std::vector<Point>& points, int size) {
    if (size == 3) {
        for (const Point& p : points) {
            // Built anew for each point, because SDL_BlitSurface writes the clipped rectangle back
            // into it.
            SDL_Rect to{p.x, p.y, 3, 3};
            SDL_BlitSurface(pictures.sparkle, nullptr, back, &to);
        }
    } else {
        int i = 0;
        for (const Point& p : points) pictures.Letter(back, i++, p.x, p.y);
    }
    benchmark::ClobberMemory();
}

SDL_Surface* Sdl2Back() { return SDL_CreateRGBSurfaceWithFormat(0, W, H, 16, SDL_PIXELFORMAT_RGB565); }

void BM_ElDrawPut(benchmark::State& state, int size) {
    ElDrawScreen screen;
    const std::vector<Point> points = SpreadPoints(int(state.range(0)), size);
    for (auto _ : state) ElDrawRound(screen, points, size);
    Count(state);
}

void BM_Sdl2Blit(benchmark::State& state, int size) {
    SDL_Surface* back = Sdl2Back();
    SdlPictures pictures;
    const std::vector<Point> points = SpreadPoints(int(state.range(0)), size);
    for (auto _ : state) Sdl2Round(back, pictures, points, size);
    SDL_FreeSurface(back);
    Count(state);
}

// Both sides in alternate batches, so that both meet the same machine: the
// ratio is ours over SDL2's time per blit.
void BM_ElDrawPutAgainstSdl2(benchmark::State& state, int size) {
    ElDrawScreen screen;
    SDL_Surface* back = Sdl2Back();
    SdlPictures pictures;
    const int count = int(state.range(0));
    const std::vector<Point> points = SpreadPoints(count, size);
    // Evens out the work between clock readings: 30 points give 100 rounds, 300 give 10 and 3000
    // give 1, so 3000 blits a side each time. The lower bound of 1 keeps a count above 3000 from
    // giving no rounds.
    const int batch = std::max(1, 3000 / count);
    double oursNs = 0, sdlNs = 0;
    for (auto _ : state) {
        const double t0 = NowNs();
        for (int n = 0; n < batch; ++n) ElDrawRound(screen, points, size);
        // One reading ends our batch and starts SDL2's, so no time falls between the two.
        const double t1 = NowNs();
        for (int n = 0; n < batch; ++n) Sdl2Round(back, pictures, points, size);
        const double t2 = NowNs();
        oursNs += t1 - t0;
        sdlNs += t2 - t1;
    }
    SDL_FreeSurface(back);
    // Count would not do here: the loop's own time covers both sides, so each side's sum is
    // divided by hand.
    const double blits = double(state.iterations()) * batch * count;
    state.counters["ours_ns"] = oursNs / blits;
    state.counters["sdl2_ns"] = sdlNs / blits;
    state.counters["ratio"] = oursNs / sdlNs;
}

// The captured last argument becomes size, while Arg sets the number of points.
BENCHMARK_CAPTURE(BM_ElDrawPut, 3x3, 3)->Arg(30)->Arg(300)->Arg(3000)->MinWarmUpTime(0.2);
BENCHMARK_CAPTURE(BM_Sdl2Blit, 3x3, 3)->Arg(30)->Arg(300)->Arg(3000)->MinWarmUpTime(0.2);
BENCHMARK_CAPTURE(BM_ElDrawPut, 60x60, 60)->Arg(30)->Arg(300)->Arg(3000)->MinWarmUpTime(0.2);
BENCHMARK_CAPTURE(BM_Sdl2Blit, 60x60, 60)->Arg(30)->Arg(300)->Arg(3000)->MinWarmUpTime(0.2);
BENCHMARK_CAPTURE(BM_ElDrawPutAgainstSdl2, 3x3, 3)->Arg(30)->Arg(300)->Arg(3000)->MinWarmUpTime(0.2);
BENCHMARK_CAPTURE(BM_ElDrawPutAgainstSdl2, 60x60, 60)->Arg(30)->Arg(300)->Arg(3000)->MinWarmUpTime(0.2);

}  // namespace

BENCHMARK_MAIN();
