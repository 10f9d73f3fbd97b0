// Pixel memory: aligned rows, zeroed, mapped pages for large blocks.
#include "platform/core/draw/pixel_memory.h"

#include <sys/mman.h>

#include <cstdlib>
#include <cstring>

namespace pf {

namespace {
constexpr long RowAlign = 16;
constexpr std::size_t Tail = 32;
constexpr std::size_t MaxBytes = std::size_t(256) << 20;
// Blocks from this size on are mapped pages, which come zeroed: a surface that
// is never drawn on is never touched.
constexpr std::size_t MappedFrom = std::size_t(64) << 10;
}  // namespace

void PixelMemory::Free::operator()(BYTE* p) const {
    if (mapped) munmap(p, mapped);
    else std::free(p);
}

long PixelMemory::PitchFor(int width, int bytesPerPixel) {
    long raw = long(width) * bytesPerPixel;
    return (raw + RowAlign - 1) / RowAlign * RowAlign;
}

bool PixelMemory::Allocate(long pitch, int height) {
    data.reset();
    size = 0;
    if (pitch <= 0 || height <= 0) return false;
    std::size_t bytes = std::size_t(pitch) * std::size_t(height);
    if (bytes / std::size_t(height) != std::size_t(pitch) || bytes > MaxBytes) return false;
    std::size_t total = (bytes + Tail + 31) / 32 * 32;
    if (total >= MappedFrom) {
        void* p = mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return false;
        data = std::unique_ptr<BYTE, Free>(static_cast<BYTE*>(p), Free{total});
    } else {
        BYTE* p = static_cast<BYTE*>(std::aligned_alloc(32, total));
        if (!p) return false;
        std::memset(p, 0, total);
        data = std::unique_ptr<BYTE, Free>(p, Free{0});
    }
    size = total;
    return true;
}

void PixelMemory::Clear() {
    if (data) std::memset(data.get(), 0, size);
}

}  // namespace pf
