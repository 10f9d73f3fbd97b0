// The kernels of one instruction set, as the dispatcher sees them. Each set is
// built in its own translation unit from the same lane-generic code.
#pragma once
#include "el/draw/soft_blit_kernels.h"

namespace elDraw {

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
};

extern const KernelSet ScalarKernels;
extern const KernelSet Sse2Kernels;
extern const KernelSet Avx2Kernels;
extern const KernelSet Avx512Kernels;

}  // namespace elDraw
