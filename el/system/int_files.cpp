// Single decimal integers kept in small text files in the data directory.
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "el/system/path_rules.h"
#include "el/system/paths.h"
#include "platform/system.h"

namespace elSystem {

namespace {

std::FILE* OpenIntFile(const char* fileName, const char* mode) {
    char path[PathSize];
    if (!JoinPath(path, PathSize, ProgramDir(1), fileName)) return nullptr;
    return pf::OpenStream(path, mode);
}

// Decimal text as "%d" reads it, kept inside the int32 range.
int ParseInt(const char* text) {
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

int WriteInt(const char* fileName, int value) {
    std::FILE* file = OpenIntFile(fileName, "wt");
    if (!file) return 0;
    std::fprintf(file, "%d", value);
    return std::fclose(file) == 0 ? 0 : -1;
}

int ReadInt(const char* fileName) {
    std::FILE* file = OpenIntFile(fileName, "rt");
    if (!file) return 0;
    char text[PathSize];
    std::size_t got = std::fread(text, 1, sizeof text - 1, file);
    text[got] = '\0';
    std::fclose(file);
    return ParseInt(text);
}

int SaveInt(const char* fileName, int value) { return WriteInt(fileName, value); }

int LoadInt(const char* fileName) { return ReadInt(fileName); }

}  // namespace elSystem
