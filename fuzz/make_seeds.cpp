// Writes the seed corpus of every target: make_fuzz_seeds DIR gives DIR/<target>/<seed>.
#include <cstdio>
#include <filesystem>

#include "fuzz/targets.h"

// Turns the target table into files: each pair a target's seed function returns becomes one file,
// named by the first half and filled with the second, replacing a file of that name. A wrong
// argument count returns 2, a file that will not open returns 1.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: make_fuzz_seeds DIR\n", stderr);
        return 2;
    }
    for (const fuzz::Target& t : fuzz::Targets()) {
        std::filesystem::path folder = std::filesystem::path(argv[1]) / t.name;
        std::filesystem::create_directories(folder);
        for (const auto& [name, bytes] : t.seeds()) {
            std::FILE* f = std::fopen((folder / name).c_str(), "wb");
            if (!f) return 1;
            if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    }
    return 0;
}
