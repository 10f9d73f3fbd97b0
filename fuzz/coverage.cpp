// Edge coverage for libFuzzer from GCC. GCC's -fsanitize-coverage=trace-pc
// calls __sanitizer_cov_trace_pc at every basic block; the pair (previous
// block, this block) is counted here in a table of 8-bit counters that
// libFuzzer reads like the inline counters clang makes. The libFuzzer runtime
// is linked with its own __sanitizer_cov_trace_pc (a stub that ends the run)
// made weak, so this one is used. GCC's trace-cmp hooks go to libFuzzer as
// they are.
#include <cstddef>
#include <cstdint>

extern "C" {
__attribute__((weak)) void __sanitizer_cov_8bit_counters_init(std::uint8_t* begin, std::uint8_t* end);
__attribute__((weak)) void __sanitizer_cov_pcs_init(const std::uintptr_t* begin, const std::uintptr_t* end);
}

namespace {

constexpr std::size_t Edges = std::size_t(1) << 16;
alignas(64) std::uint8_t counters[Edges];
std::uintptr_t table[2 * Edges];  // a (pc, flags) pair for each counter, for libFuzzer's figures
std::uintptr_t previous = 0;

struct Registration {
    Registration() {
        for (std::size_t i = 0; i < Edges; ++i) table[2 * i] = i + 1;
        if (__sanitizer_cov_8bit_counters_init) __sanitizer_cov_8bit_counters_init(counters, counters + Edges);
        if (__sanitizer_cov_pcs_init) __sanitizer_cov_pcs_init(table, table + 2 * Edges);
    }
};
__attribute__((init_priority(101))) Registration registration;

}  // namespace

extern "C" __attribute__((no_sanitize_coverage, no_sanitize_address, no_sanitize_undefined)) void
__sanitizer_cov_trace_pc() {
    auto pc = reinterpret_cast<std::uintptr_t>(__builtin_return_address(0));
    std::uintptr_t block = ((pc ^ (pc >> 17)) * 0x9E3779B97F4A7C15ull) >> 48;
    ++counters[(block ^ previous) & (Edges - 1)];
    previous = block >> 1;
}

// GCC also traces comparisons of floating-point values, which libFuzzer does
// not take.
extern "C" __attribute__((no_sanitize_coverage)) void __sanitizer_cov_trace_cmpf(float, float) {}
extern "C" __attribute__((no_sanitize_coverage)) void __sanitizer_cov_trace_cmpd(double, double) {}
