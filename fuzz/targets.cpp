#include "fuzz/targets.h"

#include <cstdio>
#include <cstdlib>

#include "fuzz/seeds.h"

namespace fuzz {

int BmpDecode(const std::uint8_t* data, std::size_t size);
int BitmapLoad(const std::uint8_t* data, std::size_t size);
int SaveFile(const std::uint8_t* data, std::size_t size);
int InputScript(const std::uint8_t* data, std::size_t size);
int Options(const std::uint8_t* data, std::size_t size);
int Paths(const std::uint8_t* data, std::size_t size);
int WaveLoad(const std::uint8_t* data, std::size_t size);
int Mci(const std::uint8_t* data, std::size_t size);
int Midi(const std::uint8_t* data, std::size_t size);

const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"bmp_decode", BmpDecode, BmpSeeds},
        {"bitmap_load", BitmapLoad, BitmapLoadSeeds},
        {"save_file", SaveFile, SaveFileSeeds},
        {"input_script", InputScript, InputScriptSeeds},
        {"options", Options, OptionsSeeds},
        {"paths", Paths, PathsSeeds},
        {"wave_load", WaveLoad, WaveLoadSeeds},
        {"mci", Mci, MciSeeds},
        {"midi", Midi, MidiSeeds},
    };
    return targets;
}

const Target* FindTarget(const std::string& name) {
    for (const Target& t : Targets())
        if (name == t.name) return &t;
    // An unknown name gives null, which the caller must test.
    return nullptr;
}

// The sign is taken off first so that the 0x behind it can be seen: "-0x10" is read as 16 in base
// 16, then negated to -16. Without 0x the base is 10, so "010" is 10 and not octal. Reading stops
// at the first character that is no digit, and an empty word gives 0.
long long Written(const std::string& word) {
    if (word.empty()) return 0;
    std::size_t at = word[0] == '-' || word[0] == '+' ? 1 : 0;
    bool hex = word.compare(at, 2, "0x") == 0 || word.compare(at, 2, "0X") == 0;
    long long v = std::strtoll(word.c_str() + at, nullptr, hex ? 16 : 10);
    return word[0] == '-' ? -v : v;
}

void Fail(const char* target, const std::string& what) {
    std::fprintf(stderr, "fuzz target %s: %s\n", target, what.c_str());
    std::abort();
}

}  // namespace fuzz
