// Pixel loops: the SSE2 forms, and the table of the forms in use.
#include "platform/core/draw/pixel_kernels.h"

#include <emmintrin.h>

#include <cstring>

#include "platform/cpu.h"

namespace pf::kernels {

namespace {

// Reads exactly three bytes, as a four-byte load could run past the last pixel of a row. The top
// byte of the result is zero, which the key comparisons rely on.
inline std::uint32_t Load3(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16);
}
// Drops the top byte of v and leaves the first byte of the next pixel untouched.
inline void Store3(std::uint8_t* p, std::uint32_t v) {
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
    p[2] = std::uint8_t(v >> 16);
}

// Going through memcpy allows any alignment and avoids aliasing trouble; with a constant size it
// costs no more than a plain load.
template <typename T>
inline T LoadAs(const std::uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename T>
inline void StoreAs(std::uint8_t* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// All 32 bits take part in the comparison, so a pixel that differs from the key only in its top
// byte is copied.
void KeyedRow32(std::uint8_t* dst, const std::uint8_t* src, int count, std::uint32_t key) {
    for (int i = 0; i < count; ++i) {
        std::uint32_t s = LoadAs<std::uint32_t>(src + 4 * i);
        std::uint32_t d = LoadAs<std::uint32_t>(dst + 4 * i);
        // Negating the comparison gives all ones for a key pixel and zero otherwise. The next line
        // can then choose without a branch, storing a key pixel's old destination value back.
        std::uint32_t transparent = -std::uint32_t(s == key);
        StoreAs<std::uint32_t>(dst + 4 * i, (d & transparent) | (s & ~transparent));
    }
}

void KeyedRow24(std::uint8_t* dst, const std::uint8_t* src, int count, std::uint32_t key) {
    // Load3 leaves the top byte zero, so a key with anything there would never match without this
    // mask.
    key &= 0xFFFFFF;
    for (int i = 0; i < count; ++i) {
        std::uint32_t s = Load3(src + 3 * i);
        if (s != key) Store3(dst + 3 * i, s);
    }
}

void FillRow24(std::uint8_t* dst, int count, std::uint32_t value) {
    for (int i = 0; i < count; ++i) Store3(dst + 3 * i, value);
}

void FillRow32(std::uint8_t* dst, int count, std::uint32_t value) {
    __m128i v = _mm_set1_epi32(int(value));
    int i = 0;
    // Four pixels at a time with stores that need no alignment; the loop below does the rest. A
    // count of 10 takes two vectors and two single pixels.
    for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), v);
    for (; i < count; ++i) StoreAs<std::uint32_t>(dst + 4 * i, value);
}

// True when every byte of a bytes-wide pixel value is the same, so memset fills it.
bool ByteRepeated(std::uint32_t value, int bytes) {
    // Only the low bytes that make up a pixel count: 0x00FFFFFF is repeated at 3 bytes per pixel
    // but not at 4.
    std::uint8_t b = std::uint8_t(value);
    for (int i = 1; i < bytes; ++i)
        if (std::uint8_t(value >> (8 * i)) != b) return false;
    return true;
}

void FillRow(std::uint8_t* dst, long bytes, int count, int bytesPerPixel, std::uint32_t value) {
    if (ByteRepeated(value, bytesPerPixel)) {
        std::memset(dst, int(value & 0xFF), std::size_t(bytes));
        return;
    }
    switch (bytesPerPixel) {
    case 2:
        Table().fillRow16(reinterpret_cast<std::uint16_t*>(dst), count, std::uint16_t(value));
        break;
    case 3: FillRow24(dst, count, value); break;
    default: FillRow32(dst, count, value); break;
    }
}

constexpr KernelTable Sse2Table{KeyedRect16Sse2, CopyShortRowsSse2, FillRow16Sse2, FillRect16Sse2,
                                MeetingSse2,     nullptr,           CoverRun16Sse2};
#if PF_SIMD_X86
constexpr KernelTable Avx2Table{KeyedRect16Avx2, CopyShortRowsAvx2, FillRow16Avx2, FillRect16Avx2,
                                MeetingAvx2,     nullptr,           CoverRun16Sse2};
constexpr KernelTable Avx512Table{KeyedRect16Avx512, CopyShortRowsAvx512, FillRow16Avx2,
                                  FillRect16Avx2,    MeetingAvx512,       PaletteRow16Avx512,
                                  CoverRun16Avx512};
#endif

}  // namespace

namespace detail {

const KernelTable* ChosenTable = nullptr;
SimdLevel ChosenLevel = SimdLevel::Plain;

const KernelTable& ChooseTable(SimdLevel level) {
    ChosenLevel = level;
#if PF_SIMD_X86
    ChosenTable = level == SimdLevel::Avx512 ? &Avx512Table
                  : level == SimdLevel::Avx2 ? &Avx2Table
                                             : &Sse2Table;
#else
    ChosenTable = &Sse2Table;
#endif
    return *ChosenTable;
}

}  // namespace detail

// 16 pixels a step: a step of zeros is passed over, one of zeros and 255s
// takes the pixel through a mask of words.
int CoverRun16Sse2(const std::uint8_t* cover, int count, std::uint16_t pixel, std::uint8_t* out) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi8(char(0xFF));
    const __m128i colour = _mm_set1_epi16(short(pixel));
    int x = 0;
    for (; x + 16 <= count; x += 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cover + x));
        const __m128i covered = _mm_cmpeq_epi8(c, full);
        const int empty = _mm_movemask_epi8(_mm_cmpeq_epi8(c, zero)),
                  all = _mm_movemask_epi8(covered);
        if (empty == 0xFFFF) continue;
        if ((empty | all) != 0xFFFF) break;
        auto* at = reinterpret_cast<__m128i*>(out + 2 * x);
        const __m128i low = _mm_unpacklo_epi8(covered, covered),
                      high = _mm_unpackhi_epi8(covered, covered);
        const __m128i a = _mm_loadu_si128(at), b = _mm_loadu_si128(at + 1);
        _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(low, colour), _mm_andnot_si128(low, a)));
        _mm_storeu_si128(at + 1,
                         _mm_or_si128(_mm_and_si128(high, colour), _mm_andnot_si128(high, b)));
    }
    return x;
}

// Takes any width and writes only the pixels that differ from the key, where the SSE2 form also
// stores key positions back with their old values.
void KeyedRect16Plain(std::uint8_t* dst, long dstPitch, const std::uint8_t* src, long srcPitch,
                      int width, int height, std::uint16_t key) {
    for (int y = 0; y < height; ++y) {
        std::uint16_t* d = detail::Row16(dst, dstPitch, y);
        const std::uint16_t* s = detail::Row16(src, srcPitch, y);
        for (int x = 0; x < width; ++x)
            if (s[x] != key) d[x] = s[x];
    }
}

namespace {
// Each 16-bit lane of the mask is all ones where the source equals the key. The destination shows
// through there and the source everywhere else.
inline __m128i Keyed8(__m128i s, __m128i d, __m128i key) {
    __m128i transparent = _mm_cmpeq_epi16(s, key);
    return _mm_or_si128(_mm_and_si128(transparent, d), _mm_andnot_si128(transparent, s));
}
}  // namespace

// Rows of 8 or more end with a vector over their last 8 pixels, read before
// any store of the row: the keyed copy gives the same value when it covers a
// pixel twice, so the overlap is exact.
void KeyedRect16Sse2(std::uint8_t* dst, long dstPitch, const std::uint8_t* src, long srcPitch,
                     int width, int height, std::uint16_t key) {
    // With fewer than 8 pixels, the closing vector at width - 8 would begin before the row.
    if (width < 8) {
        for (int y = 0; y < height; ++y)
            detail::KeyedRun16(detail::Row16(dst, dstPitch, y), detail::Row16(src, srcPitch, y), width, key);
        return;
    }
    const __m128i k = _mm_set1_epi16(short(key));
    for (int y = 0; y < height; ++y) {
        std::uint16_t* d = detail::Row16(dst, dstPitch, y);
        const std::uint16_t* s = detail::Row16(src, srcPitch, y);
        auto* lastD = reinterpret_cast<__m128i*>(d + width - 8);
        __m128i lastS = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + width - 8));
        __m128i last = Keyed8(lastS, _mm_loadu_si128(lastD), k);
        // Stops short of the last 8 pixels, which the closing vector covers. A width of 20 runs at
        // 0 and 8 and closes over 12 to 19, so 12 to 15 are stored twice; a width of 8 skips the
        // loop.
        for (int i = 0; i < width - 8; i += 8) {
            auto* at = reinterpret_cast<__m128i*>(d + i);
            __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            _mm_storeu_si128(at, Keyed8(sv, _mm_loadu_si128(at), k));
        }
        _mm_storeu_si128(lastD, last);
    }
}

// Handles any count, unlike a closing overlapped vector: 19 pixels take two vectors and three
// single stores.
void FillRow16Sse2(std::uint16_t* dst, int count, std::uint16_t value) {
    const __m128i v = _mm_set1_epi16(short(value));
    int i = 0;
    for (; i + 8 <= count; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
    for (; i < count; ++i) dst[i] = value;
}

// The value is spread over a vector once for all rows, which spares narrow rectangles the set-up
// and the call per row.
void FillRect16Sse2(std::uint8_t* dst, long pitch, int width, int height, std::uint16_t value) {
    if (width < 8) {
        for (int y = 0; y < height; ++y) {
            std::uint16_t* d = detail::Row16(dst, pitch, y);
            for (int i = 0; i < width; ++i) d[i] = value;
        }
        return;
    }
    const __m128i v = _mm_set1_epi16(short(value));
    for (int y = 0; y < height; ++y) {
        std::uint16_t* d = detail::Row16(dst, pitch, y);
        for (int i = 0; i < width - 8; i += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), v);
        // Ends the row exactly at its last pixel by overlapping the previous store, harmless since
        // both write the same value. For a width of 20 it covers 12 to 19.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + width - 8), v);
    }
}

namespace {
// Rows up to this many pixels are filled inline; longer ones by runs.
constexpr int NarrowRow = 256;

}  // namespace

void Fill(std::uint8_t* dst, long pitch, int width, int height, int bytesPerPixel,
          std::uint32_t value) {
    if (width <= 0 || height <= 0) return;
    long rowBytes = long(width) * bytesPerPixel;
    if (bytesPerPixel == 2 && width <= NarrowRow && pitch != rowBytes) {
        Table().fillRect16(dst, pitch, width, height, std::uint16_t(value));
        return;
    }
    if (pitch == rowBytes) {
        // One run over the whole block. Counts stay within int: surfaces are bounded.
        FillRow(dst, rowBytes * height, width * height, bytesPerPixel, value);
        return;
    }
    for (int y = 0; y < height; ++y) FillRow(dst + long(y) * pitch, rowBytes, width, bytesPerPixel, value);
}

void Copy(std::uint8_t* dst, long dstPitch, const std::uint8_t* src, long srcPitch, int width,
          int height, int bytesPerPixel) {
    if (width <= 0 || height <= 0) return;
    std::size_t rowBytes = std::size_t(width) * std::size_t(bytesPerPixel);
    if (dstPitch == long(rowBytes) && srcPitch == long(rowBytes)) {
        std::memcpy(dst, src, rowBytes * std::size_t(height));
        return;
    }
    if (rowBytes >= 16 && rowBytes <= 512) {  // sprites
        (rowBytes >= 32 ? Table().copyShortRows : CopyShortRowsSse2)(dst, dstPitch, src, srcPitch,
                                                                     rowBytes, height);
        return;
    }
    for (int y = 0; y < height; ++y) std::memcpy(dst + long(y) * dstPitch, src + long(y) * srcPitch, rowBytes);
}

// rowBytes must be at least 16, or the closing load and store would start before the row. A row of
// 40 bytes copies at 0 and 16 and closes at 24; one of exactly 32 leaves its second half to the
// closing vector.
void CopyShortRowsSse2(std::uint8_t* dst, long dstPitch, const std::uint8_t* src, long srcPitch,
                       std::size_t rowBytes, int height) {
    for (int y = 0; y < height; ++y, dst += dstPitch, src += srcPitch) {
        for (std::size_t i = 0; i + 16 < rowBytes; i += 16)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + rowBytes - 16),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + rowBytes - 16)));
    }
}

void CopyKeyed(std::uint8_t* dst, long dstPitch, const std::uint8_t* src, long srcPitch,
               int width, int height, int bytesPerPixel, std::uint32_t key) {
    if (width <= 0 || height <= 0) return;
    if (bytesPerPixel == 2) {
        if (width >= 8) {
            Table().keyedRect16(dst, dstPitch, src, srcPitch, width, height, std::uint16_t(key));
            return;
        }
        for (int y = 0; y < height; ++y)  // small sprites: no call, no vector set-up
            detail::KeyedRun16(detail::Row16(dst, dstPitch, y), detail::Row16(src, srcPitch, y), width,
                               std::uint16_t(key));
        return;
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* d = dst + long(y) * dstPitch;
        const std::uint8_t* s = src + long(y) * srcPitch;
        if (bytesPerPixel == 3) KeyedRow24(d, s, width, key);
        else KeyedRow32(d, s, width, key);
    }
}

namespace {

// Narrow pixels are widened with zeros, so they compare equal only to a key whose unused upper
// bits are zero too; Stretch clears those.
template <int Bytes>
std::uint32_t LoadN(const std::uint8_t* p) {
    if constexpr (Bytes == 2) return LoadAs<std::uint16_t>(p);
    else if constexpr (Bytes == 3) return Load3(p);
    else return LoadAs<std::uint32_t>(p);
}
template <int Bytes>
void StoreN(std::uint8_t* p, std::uint32_t v) {
    if constexpr (Bytes == 2) StoreAs<std::uint16_t>(p, std::uint16_t(v));
    else if constexpr (Bytes == 3) Store3(p, v);
    else StoreAs<std::uint32_t>(p, v);
}

// srcX holds a source column for each of the width output columns and srcY a source row for each
// output row. Doubling two pixels uses srcX = {0, 0, 1, 1}. The entries are not checked, so they
// must lie inside the source. With the pixel size fixed at compile time, the inner loop doesn't
// test the format.
template <int Bytes>
void StretchN(std::uint8_t* dst, long dstPitch, int width, int height, const std::uint8_t* src,
              long srcPitch, const int* srcX, const int* srcY, bool keyed, std::uint32_t key) {
    for (int j = 0; j < height; ++j) {
        std::uint8_t* d = dst + long(j) * dstPitch;
        const std::uint8_t* s = src + long(srcY[j]) * srcPitch;
        for (int i = 0; i < width; ++i) {
            std::uint32_t v = LoadN<Bytes>(s + long(srcX[i]) * Bytes);
            if (!keyed || v != key) StoreN<Bytes>(d + long(i) * Bytes, v);
        }
    }
}

}  // namespace

void Stretch(std::uint8_t* dst, long dstPitch, int width, int height, const std::uint8_t* src,
             long srcPitch, const int* srcX, const int* srcY, int bytesPerPixel, bool keyed,
             std::uint32_t key) {
    switch (bytesPerPixel) {
        // The key is cut to the pixel's width, as upper bits left in it would keep it from ever
        // matching a loaded pixel.
        case 2: StretchN<2>(dst, dstPitch, width, height, src, srcPitch, srcX, srcY, keyed, key & 0xFFFF); break;
        case 3: StretchN<3>(dst, dstPitch, width, height, src, srcPitch, srcX, srcY, keyed, key & 0xFFFFFF); break;
        default: StretchN<4>(dst, dstPitch, width, height, src, srcPitch, srcX, srcY, keyed, key); break;
    }
}

// Each channel is shifted right by cut, masked with keep and shifted left into place. With cut 19,
// 10, 3, keep 31, 63, 31 and place 11, 5, 0, the pixel 0x00FF8040 gives 31, 32 and 8, packed as
// 0xFC08.
void PackRow32To16(const std::uint8_t* src, std::uint8_t* dst, int count, const int cut[3],
                   const std::uint32_t keep[3], const int place[3]) {
    // Shift counts known only at run time are passed in the low half of a register and apply to
    // all four lanes alike.
    const __m128i c0 = _mm_cvtsi32_si128(cut[0]), c1 = _mm_cvtsi32_si128(cut[1]),
                  c2 = _mm_cvtsi32_si128(cut[2]);
    const __m128i p0 = _mm_cvtsi32_si128(place[0]), p1 = _mm_cvtsi32_si128(place[1]),
                  p2 = _mm_cvtsi32_si128(place[2]);
    const __m128i k0 = _mm_set1_epi32(int(keep[0])), k1 = _mm_set1_epi32(int(keep[1])),
                  k2 = _mm_set1_epi32(int(keep[2]));
    auto pack = [&](__m128i v) {
        __m128i w = _mm_or_si128(_mm_sll_epi32(_mm_and_si128(_mm_srl_epi32(v, c0), k0), p0),
                                 _mm_sll_epi32(_mm_and_si128(_mm_srl_epi32(v, c1), k1), p1));
        w = _mm_or_si128(w, _mm_sll_epi32(_mm_and_si128(_mm_srl_epi32(v, c2), k2), p2));
        return _mm_srai_epi32(_mm_slli_epi32(w, 16), 16);  // signed, so that the pack keeps all 16 bits
    };
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m128i a = pack(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i)));
        __m128i b = pack(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i + 16)));
        // The pack saturates as signed: without the sign extension, 0xFC08 would count as 64520
        // and come out as 0x7FFF. The pixels of a land in the lower half, which keeps them in
        // order.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i), _mm_packs_epi32(a, b));
    }
    // The last up to 7 pixels use the same arithmetic, so a change to the vector form has to be
    // made here too, or row ends would differ in colour.
    for (; i < count; ++i) {
        std::uint32_t v = LoadAs<std::uint32_t>(src + 4 * i);
        StoreAs<std::uint16_t>(dst + 2 * i, std::uint16_t(((v >> cut[0]) & keep[0]) << place[0] |
                                                          ((v >> cut[1]) & keep[1]) << place[1] |
                                                          ((v >> cut[2]) & keep[2]) << place[2]));
    }
}

}  // namespace pf::kernels
