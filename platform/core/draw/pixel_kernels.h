// Pixel loops behind the blits: fill, copy and colour-keyed copy for 16-, 24-
// and 32-bit pixels, plus nearest-neighbour stretching. Rectangles are given as
// row pointers, pitches in bytes and sizes in pixels; callers clip first.
// The loops with forms for several instruction sets go through one table,
// Table(), chosen by the level in use (platform/cpu.h).
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/core/draw/rect_scan.h"
#include "platform/cpu.h"

namespace pf::kernels {

void Fill(std::uint8_t* dst, long pitch, int width, int height, int bytesPerPixel,
          std::uint32_t value);
// Rows may not overlap.
void Copy(std::uint8_t* dst, long dstPitch, const std::uint8_t* src, long srcPitch, int width,
          int height, int bytesPerPixel);
// Pixels equal to key leave the destination as it was.
void CopyKeyed(std::uint8_t* dst, long dstPitch, const std::uint8_t* src, long srcPitch,
               int width, int height, int bytesPerPixel, std::uint32_t key);

// Nearest-neighbour stretch. srcX[i] is the source column (in pixels, from src)
// of destination column i, srcY[j] the source row of destination row j.
void Stretch(std::uint8_t* dst, long dstPitch, int width, int height, const std::uint8_t* src,
             long srcPitch, const int* srcX, const int* srcY, int bytesPerPixel, bool keyed,
             std::uint32_t key);

// The keyed 16-bit rectangle copy in its forms, for tests and benchmarks.
// Plain is the reference rule; Sse2 runs everywhere; Avx2 only where the
// processor has AVX2, Avx512 (which never reads the destination) only where it
// has AVX-512BW.
using KeyedRect16 = void (*)(std::uint8_t* dst, long dstPitch, const std::uint8_t* src,
                             long srcPitch, int width, int height, std::uint16_t key);
void KeyedRect16Plain(std::uint8_t* dst, long dstPitch, const std::uint8_t* src, long srcPitch,
                      int width, int height, std::uint16_t key);
void KeyedRect16Sse2(std::uint8_t* dst, long dstPitch, const std::uint8_t* src, long srcPitch,
                     int width, int height, std::uint16_t key);
void KeyedRect16Avx2(std::uint8_t* dst, long dstPitch, const std::uint8_t* src, long srcPitch,
                     int width, int height, std::uint16_t key);
void KeyedRect16Avx512(std::uint8_t* dst, long dstPitch, const std::uint8_t* src, long srcPitch,
                       int width, int height, std::uint16_t key);

// 16-bit fill of one run of pixels, in the same forms.
using FillRow16Fn = void (*)(std::uint16_t* dst, int count, std::uint16_t value);
void FillRow16Sse2(std::uint16_t* dst, int count, std::uint16_t value);
void FillRow16Avx2(std::uint16_t* dst, int count, std::uint16_t value);
// 16-bit fill of a narrow rectangle (rows of up to a few hundred pixels),
// each row stored inline rather than by a call per row.
using FillRect16Fn = void (*)(std::uint8_t* dst, long pitch, int width, int height,
                              std::uint16_t value);
void FillRect16Sse2(std::uint8_t* dst, long pitch, int width, int height, std::uint16_t value);
void FillRect16Avx2(std::uint8_t* dst, long pitch, int width, int height, std::uint16_t value);

// Rows of 16 to 512 bytes copied without a call each; each row ends with a
// vector over its last bytes, which may store some again, with the same values.
using CopyShortRowsFn = void (*)(std::uint8_t* dst, long dstPitch, const std::uint8_t* src, long srcPitch,
                                 std::size_t rowBytes, int height);
void CopyShortRowsSse2(std::uint8_t* dst, long dstPitch, const std::uint8_t* src, long srcPitch,
                       std::size_t rowBytes, int height);
void CopyShortRowsAvx2(std::uint8_t* dst, long dstPitch, const std::uint8_t* src, long srcPitch,
                       std::size_t rowBytes, int height);
// Each row ending with a masked vector (nothing stored twice).
void CopyShortRowsAvx512(std::uint8_t* dst, long dstPitch, const std::uint8_t* src, long srcPitch,
                         std::size_t rowBytes, int height);

// count 8-bit palette indices to the 16-bit pixels colours[index] (a table of
// 256), 32 a vector; AVX-512 only.
using PaletteRow16Fn = void (*)(const std::uint8_t* index, int count, const std::uint16_t* colours,
                                std::uint8_t* out);
void PaletteRow16Avx512(const std::uint8_t* index, int count, const std::uint16_t* colours,
                        std::uint8_t* out);
// A run of coverage (0 to 255) over 16-bit pixels, as far as it is only 0 or
// 255: pixel where 255, the pixel left alone where 0. Returns how many it
// took, from the first; the caller blends from the first one between (and
// the rest, when fewer than a vector are left, in the SSE2 form).
using CoverRun16Fn = int (*)(const std::uint8_t* cover, int count, std::uint16_t pixel,
                             std::uint8_t* out);
int CoverRun16Sse2(const std::uint8_t* cover, int count, std::uint16_t pixel, std::uint8_t* out);
int CoverRun16Avx512(const std::uint8_t* cover, int count, std::uint16_t pixel, std::uint8_t* out);

// 32-bit pixels to 16-bit ones whose every field is a field of the source
// pixel shifted right by cut[c], kept to keep[c] and shifted left by place[c].
void PackRow32To16(const std::uint8_t* src, std::uint8_t* dst, int count, const int cut[3],
                   const std::uint32_t keep[3], const int place[3]);

// The forms of one instruction set. Table() is the set of the level in use:
// SSE2 for Plain and Sse2; AVX2; AVX-512 (with the AVX2 fills).
struct KernelTable {
    KeyedRect16 keyedRect16;        // CopyKeyed's rows of 8 pixels or more
    CopyShortRowsFn copyShortRows;  // Copy's rows of 32 to 512 bytes
    FillRow16Fn fillRow16;
    FillRect16Fn fillRect16;  // Fill's narrow rectangles
    MeetingFn meeting;        // the damage's rectangles meeting an area
    PaletteRow16Fn paletteRow16;  // null where there is no vector form
    CoverRun16Fn coverRun16;
};
namespace detail {
// The table chosen last and the level it was chosen for.
extern const KernelTable* ChosenTable;
extern SimdLevel ChosenLevel;
const KernelTable& ChooseTable(SimdLevel level);
}  // namespace detail
// Inline, as it is asked at every sprite: chosen again only when the level in
// use has changed.
inline const KernelTable& Table() {
    const SimdLevel level = SimdLevelInUse();
    if (detail::ChosenTable && level == detail::ChosenLevel) [[likely]]
        return *detail::ChosenTable;
    return detail::ChooseTable(level);
}

namespace detail {
// Branch-free keyed copy of a short run.
inline void KeyedRun16(std::uint16_t* dst, const std::uint16_t* src, int count, std::uint16_t key) {
    for (int i = 0; i < count; ++i) {
        std::uint16_t s = src[i];
        std::uint16_t transparent = std::uint16_t(-std::uint16_t(s == key));
        dst[i] = std::uint16_t((dst[i] & transparent) | (s & ~transparent));
    }
}
inline std::uint16_t* Row16(std::uint8_t* base, long pitch, int y) {
    return reinterpret_cast<std::uint16_t*>(base + long(y) * pitch);
}
inline const std::uint16_t* Row16(const std::uint8_t* base, long pitch, int y) {
    return reinterpret_cast<const std::uint16_t*>(base + long(y) * pitch);
}
}  // namespace detail

}  // namespace pf::kernels
