// Every fuzz target over its seeds and over the inputs its findings left in
// fuzz/regressions/<target>: each must run through without a failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "fuzz/targets.h"

namespace fs = std::filesystem;

namespace {

class Replay : public testing::TestWithParam<const char*> {};

TEST_P(Replay, SeedsAndFindingsRunThrough) {
    const fuzz::Target* target = fuzz::FindTarget(GetParam());
    ASSERT_NE(target, nullptr);
    for (const auto& [name, bytes] : target->seeds()) {
        SCOPED_TRACE("seed " + name);
        fuzz::Bytes exact(bytes);  // a buffer of its own size, as libFuzzer gives
        target->run(exact.data(), exact.size());
    }
    const fs::path folder = fs::path(MORIVEL_SOURCE_DIR) / "fuzz" / "regressions" / GetParam();
    if (!fs::exists(folder)) return;
    std::vector<fs::path> files(fs::directory_iterator(folder), fs::directory_iterator{});
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        SCOPED_TRACE("finding " + file.filename().string());
        std::ifstream in(file, std::ios::binary);
        fuzz::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        target->run(bytes.data(), bytes.size());
    }
}

std::vector<const char*> TargetNames() {
    std::vector<const char*> names;
    for (const fuzz::Target& t : fuzz::Targets()) names.push_back(t.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Targets, Replay, testing::ValuesIn(TargetNames()),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
