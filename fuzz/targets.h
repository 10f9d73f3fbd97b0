// The fuzz targets: each reads one input from outside the program and checks
// what must hold for any input. The same functions run under libFuzzer (one
// program per target) and in the ordinary tests, over the seeds and the kept
// findings.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

using Bytes = std::vector<std::uint8_t>;
using Run = int (*)(const std::uint8_t* data, std::size_t size);

struct Target {
    const char* name;  // fuzz/regressions/<name>, the program fuzz_<name>
    Run run;
    std::vector<std::pair<std::string, Bytes>> (*seeds)();  // a small corpus to start from
};

// Every target, in the order the tests list them.
const std::vector<Target>& Targets();
const Target* FindTarget(const std::string& name);

// A number as the README writes them: decimal, or hex after 0x, with a sign.
long long Written(const std::string& word);

// A violated property: reported on stderr, then the process aborts (which
// libFuzzer and the tests both see as a failure).
[[noreturn]] void Fail(const char* target, const std::string& what);

}  // namespace fuzz
