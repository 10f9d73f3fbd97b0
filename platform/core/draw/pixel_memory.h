// The pixel memory of a surface and the view of it that drawing takes.
#pragma once
#include <cstddef>
#include <memory>

#include "platform/core/draw/pixel_format.h"

namespace pf {

// A view of pixel memory.
struct Canvas {
    BYTE* bits = nullptr;
    int width = 0, height = 0;
    long pitch = 0;
    SurfaceFormat format;

    bool Valid() const { return bits != nullptr; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    BYTE* At(int x, int y) const {
        return bits + long(y) * pitch + long(x) * format.BytesPerPixel();
    }
    DWORD Get(int x, int y) const { return LoadPixel(At(x, y), format.BytesPerPixel()); }
    void Put(int x, int y, DWORD v) const { StorePixel(At(x, y), format.BytesPerPixel(), v); }
};

// Rows aligned to 16 bytes, 32-byte aligned start, zeroed, with tail padding so
// that a 4-byte read at the last pixel stays inside.
struct PixelMemory {
    struct Free {
        Free() noexcept : mapped(0) {}
        explicit Free(std::size_t length) noexcept : mapped(length) {}
        std::size_t mapped;  // the length of mapped pages, else 0 for the heap
        void operator()(BYTE* p) const;
    };
    std::unique_ptr<BYTE, Free> data;
    std::size_t size = 0;

    static long PitchFor(int width, int bytesPerPixel);
    // False when the size is beyond what a surface may take.
    bool Allocate(long pitch, int height);
    void Clear();
};

}  // namespace pf
