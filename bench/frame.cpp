// The saver's frame against a memset of the 640 x 480 16-bit frame in cache.
//
// BM_SaverFrameAgainstMemset is the figure of the goal: the saver itself, a
// whole process (headless, virtual clock of 20 ms a frame), run for 2 000 and
// for 22 000 frames; the difference of their CPU times over 20 000 frames is
// what a frame costs with everything the saver does (its scenes, fades, moving
// letters and sparkles, the loop, the clock, the sound service), start-up
// left out. The memset is timed in this process between the runs, on a buffer
// it has just written, so that it is in cache, as the saver's frame is.
//
// The others time parts in this process, as a guide to where the frame's time
// goes: the banner frame (clear, 30 sparkles of 3 x 3, 7 glyphs of 60 x 60
// from a sheet, present) in elDraw, the same frame in SDL2, and the limit (a
// memset of the frame alone; memset and memcpy of everything a naive frame
// touches). The banner frame draws the letters where they were and without
// fading, so it costs less than the saver's frame.
#include <benchmark/benchmark.h>

#include <time.h>
#include <cstring>

#include "bench/process_runs.h"
#include "bench/show_frame.h"

namespace {

using namespace bench_show;

// Each runs a while unmeasured first: the clock of a processor that was idle
// takes a moment to rise, which the first benchmark of a run would pay.
constexpr double WarmUp = 0.2;

// The banner frame: clear, sparkles, letters, presentation.
void DrawFrame(const ElDrawScreen& screen, const std::vector<Point>& points) {
    elDraw::ClearScreen();
    for (const Point& p : points) elDraw::Put(p.x, p.y, screen.sparkle, 0, 0, 3, 3);
    for (int i = 0; i < Letters; ++i) screen.Letter(i, 110 + Glyph * i, 210);
    elDraw::Flip();
}

void BM_ElDrawFrame(benchmark::State& state) {
    ElDrawScreen screen(state.range(0) != 0);
    const std::vector<Point> points = SpreadPoints(Sparkles, 3);
    for (auto _ : state) {
        DrawFrame(screen, points);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ElDrawFrame)->ArgName("flipChain")->Arg(0)->Arg(1)->MinWarmUpTime(WarmUp);

// The same frame as the show draws it over time: the sparkles fall and the
// letters move a few pixels each frame, so nothing is drawn where it was.
void BM_ElDrawFrameMoving(benchmark::State& state) {
    ElDrawScreen screen(false);
    std::vector<Point> points = SpreadPoints(Sparkles, 3);
    int frame = 0;
    for (auto _ : state) {
        elDraw::ClearScreen();
        for (Point& p : points) {
            p.y = p.y >= H ? -2 : p.y + 2;
            elDraw::Put(p.x, p.y, screen.sparkle, 0, 0, 3, 3);
        }
        const int shift = frame % 60 - 30;
        for (int i = 0; i < Letters; ++i) screen.Letter(i, 110 + Glyph * i + shift, 210 + shift / 2);
        elDraw::Flip();
        ++frame;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ElDrawFrameMoving)->MinWarmUpTime(WarmUp);

void BM_Sdl2Frame(benchmark::State& state) {
    SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, W, H, 16, SDL_PIXELFORMAT_RGB565);
    SDL_Surface* front = SDL_CreateRGBSurfaceWithFormat(0, W, H, 16, SDL_PIXELFORMAT_RGB565);
    SdlPictures pictures;
    const std::vector<Point> points = SpreadPoints(Sparkles, 3);
    for (auto _ : state) {
        SDL_FillRect(back, nullptr, 0);
        for (const Point& p : points) {
            SDL_Rect to{p.x, p.y, 3, 3};
            SDL_BlitSurface(pictures.sparkle, nullptr, back, &to);
        }
        for (int i = 0; i < Letters; ++i) pictures.Letter(back, i, 110 + Glyph * i, 210);
        SDL_BlitSurface(back, nullptr, front, nullptr);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(back);
    SDL_FreeSurface(front);
}
BENCHMARK(BM_Sdl2Frame)->MinWarmUpTime(WarmUp);

// A memset of the frame alone: the banner frame's goal is a share of it.
void BM_MemsetFrame(benchmark::State& state) {
    std::vector<std::uint8_t> back(std::size_t(W) * H * 2);
    for (auto _ : state) {
        std::memset(back.data(), 0, back.size());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetFrame)->MinWarmUpTime(WarmUp);

// The frame and the memset in alternate batches within one run, so that both
// meet the same machine (another program's load, the clock): the ratio is the
// figure to read on a shared machine. Each batch is long enough for its own
// data to settle in the caches.
void BM_ElDrawFrameAgainstMemset(benchmark::State& state) {
    ElDrawScreen screen(false);
    const std::vector<Point> points = SpreadPoints(Sparkles, 3);
    std::vector<std::uint8_t> back(std::size_t(W) * H * 2);
    constexpr int Batch = 128;
    double frameNs = 0, memsetNs = 0;
    for (auto _ : state) {
        auto t0 = NowNs();
        for (int n = 0; n < Batch; ++n) {
            DrawFrame(screen, points);
            benchmark::ClobberMemory();
        }
        auto t1 = NowNs();
        for (int n = 0; n < Batch; ++n) {
            std::memset(back.data(), 0, back.size());
            benchmark::ClobberMemory();
        }
        auto t2 = NowNs();
        frameNs += t1 - t0;
        memsetNs += t2 - t1;
    }
    const double frames = double(state.iterations()) * Batch;
    state.counters["frame_ns"] = frameNs / frames;
    state.counters["memset_ns"] = memsetNs / frames;
    state.counters["ratio"] = frameNs / memsetNs;
}
BENCHMARK(BM_ElDrawFrameAgainstMemset)->MinWarmUpTime(WarmUp);
// The frame's parts after the clear, to see where its time goes: 1 the
// sparkles, 2 the letters, 4 the presentation.
void BM_ElDrawFrameParts(benchmark::State& state) {
    ElDrawScreen screen(false);
    const std::vector<Point> points = SpreadPoints(Sparkles, 3);
    int parts = int(state.range(0));
    for (auto _ : state) {
        elDraw::ClearScreen();
        if (parts & 1) for (const Point& p : points) elDraw::Put(p.x, p.y, screen.sparkle, 0, 0, 3, 3);
        if (parts & 2) for (int i = 0; i < Letters; ++i) screen.Letter(i, 110 + Glyph * i, 210);
        if (parts & 4) elDraw::Flip();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_ElDrawFrameParts)
    ->ArgName("parts")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Arg(4)
    ->MinWarmUpTime(WarmUp);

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
BENCHMARK(BM_LimitFrame)->MinWarmUpTime(WarmUp);

// CPU nanoseconds of this thread.
double ThreadCpuNs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e9 + double(t.tv_nsec);
}

std::vector<std::string> SaverRun(int frames) {
    return {MORIVEL_SAVER, "--video=headless", "--tick=20", "--frames=" + std::to_string(frames), "/s"};
}

// Each iteration: the short run, the long run and as many memsets as the
// difference has frames, their order turned each time, so that all three meet
// the same machine.
void BM_SaverFrameAgainstMemset(benchmark::State& state) {
    constexpr int Short = 2000, Long = 22000, Frames = Long - Short;
    std::vector<std::uint8_t> back(std::size_t(W) * H * 2);
    bench_process::Cost shortRuns, longRuns;
    double memsetNs = 0;
    auto memsets = [&] {
        std::memset(back.data(), 1, back.size());
        const double t0 = ThreadCpuNs();
        for (int n = 0; n < Frames; ++n) {
            std::memset(back.data(), n & 0xFF, back.size());
            benchmark::ClobberMemory();
        }
        memsetNs += ThreadCpuNs() - t0;
    };
    long turn = 0;
    for (auto _ : state) {
        if (turn++ % 2 == 0) {
            shortRuns += bench_process::Run(SaverRun(Short));
            longRuns += bench_process::Run(SaverRun(Long));
            memsets();
        } else {
            memsets();
            longRuns += bench_process::Run(SaverRun(Long));
            shortRuns += bench_process::Run(SaverRun(Short));
        }
    }
    const double frames = double(state.iterations()) * Frames;
    const double frameNs = (longRuns.cpuNs - shortRuns.cpuNs) / frames;
    state.counters["frame_ns"] = frameNs;
    state.counters["memset_ns"] = memsetNs / frames;
    state.counters["ratio"] = frameNs / (memsetNs / frames);
    state.counters["startup_ms"] = (shortRuns.cpuNs / double(state.iterations()) - Short * frameNs) / 1e6;
}
BENCHMARK(BM_SaverFrameAgainstMemset)->Unit(benchmark::kMillisecond)->Iterations(12)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
