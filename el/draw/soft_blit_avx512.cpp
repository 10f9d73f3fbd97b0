// The kernels in AVX-512 registers (with the byte and word instructions;
// the rotating blitters' walk is the AVX2 one). Only this file is built for
// AVX-512, and only code with internal linkage is compiled under that target,
// so nothing built here can stand in for code used on processors without it.
// The dispatcher calls it only when the processor has AVX-512BW.
#include "platform/cpu.h"
#if PF_SIMD_X86
#include <cstdint>

#include <emmintrin.h>
#include <immintrin.h>

#include "el/draw/rotate_rows.h"
#include "el/draw/soft_blit_isa.h"

#pragma GCC push_options
#pragma GCC target("avx2,avx512f,avx512bw")
#define SOFT_BLIT_AVX2
#define SOFT_BLIT_AVX512
#include "el/draw/soft_blit_lanes.h"
#include "el/draw/soft_blit_ops.h"

namespace elDraw {

// Laid out when the program is loaded, so no code of this target runs before
// the processor is known to have it.
constinit const KernelSet Avx512Kernels = MakeKernelSet<Lane32>(RotateRowsAvx2);

}  // namespace elDraw

#pragma GCC pop_options

#endif  // PF_SIMD_X86
