// Loading pictures from files into 5:6:5 objects: the time, and the peak of
// memory taken during the load (the heap and anonymous mappings, where large
// pixel memory comes from) against the bytes of the file and of the surface
// made. The goal: the picture held twice at most, as the file's bytes and the
// surface (beyond_file_and_surface near 0: a row or so).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "el/draw/elDraw.h"
#include "el/system/paths.h"
#include "tests/bmp/bmp_builder.h"
#include "tests/support/headless_display.h"

// Replaces the program's allocation calls with versions that pass the work on and keep one running
// total, inUse, and its high mark, highest. Heap blocks and anonymous mappings go into the same
// two numbers. LoadPicture writes a generated bitmap to a file, then around each load sets highest
// back to inUse and reads how far it rose. The heap calls use glibc's __libc names directly, since
// a dlsym lookup may itself allocate and come back into malloc.
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* __libc_calloc(std::size_t, std::size_t);
extern "C" void* __libc_realloc(void*, std::size_t);
extern "C" void __libc_free(void*);
extern "C" void* __libc_memalign(std::size_t, std::size_t);

namespace {

// Heap bytes in use and their highest mark, counted by every allocation.
std::size_t inUse = 0, highest = 0;
// Counts the usable size, which can be more than was asked for; Uncounted takes off the same
// measure, so the two cancel. A null from a failed allocation changes nothing.
void Counted(void* p) {
    if (!p) return;
    inUse += malloc_usable_size(p);
    highest = std::max(highest, inUse);
}
void Uncounted(void* p) {
    if (p) inUse -= malloc_usable_size(p);
}

}  // namespace

extern "C" void* malloc(std::size_t n) {
    void* p = __libc_malloc(n);
    Counted(p);
    return p;
}
extern "C" void* calloc(std::size_t n, std::size_t size) {
    void* p = __libc_calloc(n, size);
    Counted(p);
    return p;
}
extern "C" void* realloc(void* old, std::size_t n) {
    // The old block's size has to be read first, while it is still allocated: __libc_realloc may
    // move the block and free the old one.
    Uncounted(old);
    void* p = __libc_realloc(old, n);
    Counted(p ? p : old);
    return p;
}
extern "C" void* aligned_alloc(std::size_t alignment, std::size_t n) {
    void* p = __libc_memalign(alignment, n);
    Counted(p);
    return p;
}
extern "C" int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
    *out = __libc_memalign(alignment, n);
    Counted(*out);
    return *out ? 0 : ENOMEM;
}
extern "C" void free(void* p) {
    Uncounted(p);
    __libc_free(p);
}

namespace {

// Anonymous mappings made through mmap (the allocator's own do not pass here).
struct Mapping {
    void* at;
    std::size_t length;
};
// A fixed table, so that noting a mapping allocates nothing. A null at marks a free slot; with all
// 256 taken, further mappings are made but not counted.
Mapping mappings[256];

template <typename F>
F Next(const char* name) {
    // RTLD_NEXT skips this program's own definitions, so the mmap and munmap below do not call
    // themselves.
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" void* mmap(void* at, std::size_t length, int protection, int flags, int fd, off_t offset) {
    static auto next = Next<void* (*)(void*, std::size_t, int, int, int, off_t)>("mmap");
    void* p = next(at, length, protection, flags, fd, offset);
    if (p != MAP_FAILED && (flags & MAP_ANONYMOUS))
        for (Mapping& m : mappings)
            if (!m.at) {
                m = Mapping{p, length};
                inUse += length;
                highest = std::max(highest, inUse);
                break;
            }
    return p;
}
extern "C" int munmap(void* at, std::size_t length) {
    static auto next = Next<int (*)(void*, std::size_t)>("munmap");
    for (Mapping& m : mappings)
        if (m.at == at) {
            inUse -= m.length;
            m = Mapping{};
            break;
        }
    return next(at, length);
}

namespace {

void OpenDisplay() {
    static bool open = false;
    if (open) return;
    open = true;
    pf::Options options;
    options.video = "headless";
    if (!support::OpenHeadlessDisplay(options)) std::abort();
}

bmptest::Bytes Picture(int kind, int side) {
    using namespace bmptest;
    Dib d;
    d.width = side;
    d.height = side;
    Grid rows(std::size_t(side), std::vector<std::uint32_t>(std::size_t(side), 0));
    // Bands of 16 pixels: x = 40, y = 20 gives 2 + 1 = 3. At side 2048 the largest value is 127 +
    // 127 = 254, still within a palette of 256.
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) rows[std::size_t(y)][std::size_t(x)] = std::uint32_t(x / 16 + y / 16);
    switch (kind) {
    case 8:
    case 24:
        d.bits = std::uint16_t(kind);
        if (kind == 8) {
            d.palette = MakePalette(256);
            for (auto& row : rows)
                for (auto& v : row) v &= 0xFF;
        }
        d.pixels = PackRows(kind, rows, false);
        break;
    default:  // RLE8: every row in runs of 16
        d.bits = 8;
        d.compression = 1;
        d.palette = MakePalette(256);
        for (int y = 0; y < side; ++y) {
            // A pair is a run's length and its palette index; one index serves because the bands
            // change at multiples of 16. The side must be such a multiple, or the last run would
            // pass the row's end. At 2048 a row takes 128 pairs and the end-of-line pair, 258
            // bytes.
            for (int x = 0; x < side; x += 16) d.pixels.insert(d.pixels.end(), {16, std::uint8_t(rows[y][x])});
            d.pixels.insert(d.pixels.end(), {0, 0});
        }
        d.pixels.insert(d.pixels.end(), {0, 1});
    }
    return Build(d);
}

// kind: 8 or 24 bits uncompressed, or 1 for RLE8; side: width and height.
void LoadPicture(benchmark::State& state) {
    OpenDisplay();
    const int kind = int(state.range(0)), side = int(state.range(1));
    const std::string name = "bench" + std::to_string(getpid()) + ".bmp";
    const std::string path = std::string(elSystem::ProgramDir(0)) + name;
    bmptest::Bytes bytes = Picture(kind, side);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    std::size_t peak = 0;
    for (auto _ : state) {
        // The generated bytes are still held, but as part of before they stay out of the peak. The
        // counter ends up with the last pass's peak.
        std::size_t before = inUse;
        highest = inUse;
        int n = elDraw::LoadObject(name.c_str(), 2);
        peak = highest - before;
        elDraw::ReleaseObject(n);
    }
    std::remove(path.c_str());
    const double surface = double(side) * side * 2;
    state.counters["file_bytes"] = double(bytes.size());
    state.counters["surface_bytes"] = surface;
    state.counters["peak_bytes"] = double(peak);
    state.counters["peak_per_surface"] = double(peak) / surface;
    state.counters["beyond_file_and_surface"] = double(peak) - double(bytes.size()) - surface;
}

BENCHMARK(LoadPicture)
    ->ArgNames({"kind", "side"})
    ->Args({8, 360})
    ->Args({8, 2048})
    ->Args({24, 2048})
    ->Args({1, 2048})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
