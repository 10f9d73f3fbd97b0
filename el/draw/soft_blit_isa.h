// The kernels of one instruction set, as the dispatcher sees them, and the
// set in use: one table, chosen by the level in use (platform/cpu.h). Each
// set is built in its own translation unit from the same lane-generic code.
#pragma once
#include <cstdint>

namespace elDraw {

// The kernels' types (el/draw/soft_blit_kernels.h, el/draw/rotate_rows.h).
struct PixelSpan;
struct PixelLayout;
struct PixelPlane;
struct ScalePlan;
struct MixPlan;
struct WideMixPlan;
struct BoxFade;
struct RiseCounter;
struct RotateRows;

struct KernelSet {
    void (*Half)(const PixelSpan& span, std::uint32_t halfMask);
    void (*Add)(const PixelSpan& span, const PixelLayout& layout);
    void (*Sub)(const PixelSpan& span, const PixelLayout& layout);
    void (*Mask)(const PixelSpan& span, std::uint32_t mask);
    // Every plan usable.
    void (*Scale)(const PixelSpan& span, const PixelLayout& layout, const ScalePlan plan[3]);
    // Every plan usable.
    void (*Mix)(const PixelSpan& span, const PixelLayout& layout, const MixPlan plan[3]);
    // Every plan usable.
    void (*WideMix)(const PixelSpan& span, const PixelLayout& layout, const WideMixPlan plan[3]);
    // Width and height at least 2.
    void (*Blur2)(const PixelSpan& span, const PixelLayout& layout);
    void (*Gray)(const PixelSpan& span, const PixelLayout& layout);
    void (*BoxBlur)(const PixelPlane& plane, const PixelLayout& layout, const BoxFade& fade);
    void (*Rise)(const PixelPlane& plane, const PixelLayout& layout, const BoxFade& fade,
                 RiseCounter& counter, int (*random)());
    void (*Enlarge)(const PixelPlane& from, const PixelPlane& to, int factor, bool sparse);
    // The rotating blitters' walk; a vector one only where it is the AVX2 one.
    void (*Rotate)(const RotateRows& rows);
};

extern const KernelSet ScalarKernels;
extern const KernelSet Sse2Kernels;
extern const KernelSet Avx2Kernels;    // on x86 only
extern const KernelSet Avx512Kernels;  // on x86 only

// The set of the level in use: Plain the scalar set, Sse2 the SSE2 one, Avx2
// the AVX2 one, Avx512 the AVX-512 one.
const KernelSet& ActiveKernels();

}  // namespace elDraw
