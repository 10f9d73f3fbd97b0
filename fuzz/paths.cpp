// The path rules, the Shift-JIS helpers and the text converters on any text.
// The input is up to three texts ended by 0 bytes: a program path, a data
// directory and a file name. Every buffer is exactly its size, so a write past
// it is caught; the converters must give every file-system name back.
#include <cstring>
#include <memory>
#include <string>

#include "el/system/path_rules.h"
#include "el/system/paths.h"
#include "el/system/sjis_text.h"
#include "fuzz/support.h"
#include "fuzz/targets.h"
#include "platform/run.h"
#include "platform/system.h"

namespace fuzz {
namespace {

// A heap buffer of exactly size bytes holding as much of text as fits.
std::unique_ptr<char[]> Buffer(const std::string& text, std::size_t size) {
    auto b = std::make_unique<char[]>(size);
    std::size_t n = text.size() < size ? text.size() : size - 1;
    std::memcpy(b.get(), text.data(), n);
    b[n] = '\0';
    return b;
}

void CheckEnded(const char* text, std::size_t size, const char* what) {
    if (!std::memchr(text, 0, size)) Fail("paths", std::string(what) + " left no terminator");
}

bool ValidUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += n;
    }
    return true;
}

}  // namespace

int Paths(const std::uint8_t* data, std::size_t size) {
    std::string part[3];
    std::size_t which = 0;
    for (std::size_t i = 0; i < size && which < 3; ++i) {
        if (data[i] == 0) ++which;
        else part[which].push_back(char(data[i]));
    }
    const std::size_t small = size ? 1 + data[size - 1] % 40 : 8;  // a short buffer for the bounds
    for (char sep : {'\\', '/'}) {
        auto folder = Buffer(part[0], elSystem::PathSize);
        elSystem::CutFileName(folder.get(), sep);
        CheckEnded(folder.get(), elSystem::PathSize, "CutFileName");
        auto tail = Buffer("", elSystem::PathSize);
        auto dataDir = Buffer(part[1], elSystem::PathSize);
        elSystem::RedirectToDataDir(folder.get(), elSystem::PathSize, dataDir.get(), tail.get(),
                                    elSystem::PathSize, sep);
        CheckEnded(folder.get(), elSystem::PathSize, "RedirectToDataDir");
        CheckEnded(tail.get(), elSystem::PathSize, "RedirectToDataDir's tail");
        auto out = std::make_unique<char[]>(small);
        elSystem::WindowsDirFile(out.get(), small, dataDir.get(), part[2].c_str(), sep);
        CheckEnded(out.get(), small, "WindowsDirFile");
        elSystem::JoinPath(out.get(), small, folder.get(), part[2].c_str());
        CheckEnded(out.get(), small, "JoinPath");
        auto line = Buffer(part[2], elSystem::PathSize);
        elSystem::TrimDataDirLine(line.get(), sep);
        long at = elSystem::LastSeparator(part[0].c_str(), long(part[0].size()), sep);
        if (at >= long(part[0].size()) || (at >= 0 && part[0][std::size_t(at)] != sep))
            Fail("paths", "LastSeparator points at no separator");
    }
    auto text = Buffer(part[0], small);
    bool whole = elSystem::AppendSjis(text.get(), small, part[1].c_str());
    CheckEnded(text.get(), small, "AppendSjis");
    if (whole && std::strlen(text.get()) != std::strlen(Buffer(part[0], small).get()) + part[1].size())
        Fail("paths", "AppendSjis said whole but cut");

    // Every name the file system holds comes back, and shows as UTF-8.
    for (const std::string& name : part) {
        std::string sjis = pf::Utf8ToSjis(name.c_str());
        if (pf::SjisToFileSystem(sjis.c_str()) != name) Fail("paths", "a name did not come back");
        if (!ValidUtf8(pf::SjisToUtf8(sjis.c_str()))) Fail("paths", "display text is not UTF-8");
        if (!ValidUtf8(pf::SjisToUtf8(name.c_str()))) Fail("paths", "display text is not UTF-8");
        pf::SjisToFileSystem(name.c_str());
    }
    // Backslashes and letter case, in a folder of this process only.
    pf::NativePath((pf::Utf8ToSjis(ScratchFolder().c_str()) + "/" + part[2]).c_str());
    return 0;
}

}  // namespace fuzz
