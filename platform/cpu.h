// The one probe of the processor's vector instructions, and the level that
// the kernel tables of every layer (elDraw's software blitters, the core's
// pixel loops) follow. Not installed.
//
// The vector code is written for SSE2 (<emmintrin.h>): x86-64, 32-bit x86
// built with -msse2, or WebAssembly built with -msimd128 -msse2, which
// translates it. The AVX2 and AVX-512 forms exist on x86 only (PF_SIMD_X86)
// and are chosen at run time; every file of them is guarded by PF_SIMD_X86.
#pragma once
#if !defined(__SSE2__)
#error "the pixel loops need SSE2: build for x86 with -msse2, or for WebAssembly with -msimd128 -msse2"
#endif
#if defined(__x86_64__) || defined(__i386__)
#define PF_SIMD_X86 1
#include <cpuid.h>
#else
#define PF_SIMD_X86 0
#endif

namespace pf {

// Each level includes those before it. Plain: the one-pixel forms where a
// layer has them, its SSE2 forms elsewhere. Avx512: AVX-512F with the byte and
// word instructions (AVX-512BW).
enum class SimdLevel { Plain, Sse2, Avx2, Avx512 };

// The highest level this processor has; probed once, at its first use, by
// three cpuid and one xgetbv (not the compiler's probe of every feature, which
// runs at every start and costs tens of microseconds where cpuid traps to a
// hypervisor). A level counts only when the system saves its registers.
inline SimdLevel CpuSimdLevel() {
#if PF_SIMD_X86
    static const SimdLevel level = [] {
        unsigned a = 0, b = 0, c = 0, d = 0;
        if (__get_cpuid_max(0, nullptr) < 7 || !__get_cpuid(1, &a, &b, &c, &d))
            return SimdLevel::Sse2;
        constexpr unsigned OsSaves = 1u << 27, Avx = 1u << 28;
        if ((c & (OsSaves | Avx)) != (OsSaves | Avx)) return SimdLevel::Sse2;
        unsigned low = 0, high = 0;
        __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        constexpr unsigned VectorState = 0x6, WideState = 0xE0;  // SSE and AVX; AVX-512's three
        if ((low & VectorState) != VectorState) return SimdLevel::Sse2;
        __get_cpuid_count(7, 0, &a, &b, &c, &d);
        constexpr unsigned Avx2 = 1u << 5, Avx512F = 1u << 16, Avx512BW = 1u << 30;
        if ((b & (Avx512F | Avx512BW)) == (Avx512F | Avx512BW) && (low & WideState) == WideState)
            return SimdLevel::Avx512;
        return (b & Avx2) ? SimdLevel::Avx2 : SimdLevel::Sse2;
    }();
    return level;
#else
    return SimdLevel::Sse2;
#endif
}

namespace detail {
inline SimdLevel SimdCap = SimdLevel::Avx512;
}  // namespace detail

// The level the kernel tables use: the processor's, unless capped lower.
inline SimdLevel SimdLevelInUse() {
    const SimdLevel cpu = CpuSimdLevel();
    return detail::SimdCap < cpu ? detail::SimdCap : cpu;
}

// Caps the level of every kernel table (tests and benchmarks compare the
// forms; Avx512 lifts the cap). Returns the level in use from now on, lower
// than the cap when the processor lacks it.
inline SimdLevel LimitSimdLevel(SimdLevel cap) {
    detail::SimdCap = cap;
    return SimdLevelInUse();
}

}  // namespace pf
