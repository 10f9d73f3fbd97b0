// The kernels in AVX2 registers. Only this file is built for AVX2, and only
// code with internal linkage is compiled under that target, so nothing built
// here can stand in for code used on processors without AVX2. The dispatcher
// calls it only when the processor has AVX2.
#include "platform/cpu.h"
#if PF_SIMD_X86
#include <cstdint>

#include <emmintrin.h>
#include <immintrin.h>

#include "el/draw/soft_blit_isa.h"

#pragma GCC push_options
#pragma GCC target("avx2")
#define SOFT_BLIT_AVX2
#include "el/draw/soft_blit_lanes.h"
#include "el/draw/soft_blit_ops.h"

namespace elDraw {

// Laid out when the program is loaded, so no code of this target runs before
// the processor is known to have it.
constinit const KernelSet Avx2Kernels = MakeKernelSet<Lane16>(RotateRowsAvx2);

}  // namespace elDraw

#pragma GCC pop_options

#endif  // PF_SIMD_X86
