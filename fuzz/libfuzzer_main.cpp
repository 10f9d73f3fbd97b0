// The libFuzzer entry of one target, chosen by FUZZ_TARGET_NAME at build time.
#include <cstdlib>

#include "fuzz/targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fuzz::Target* target = fuzz::FindTarget(FUZZ_TARGET_NAME);
    if (!target) std::abort();
    return target->run(data, size);
}
