// The platform's own helpers on Windows: the C library already works in the
// program's code page and path form, and the file system already takes
// backslashes and any letter case.
#include <io.h>

#include <cstdio>
#include <ctime>
#include <string>

#include "platform/ddraw.h"
#include "platform/system.h"

namespace pf {

std::int64_t CurrentTime() { return std::int64_t(std::time(nullptr)); }

char PathSeparator() { return '\\'; }

std::string NativePath(const char* name) { return name ? name : ""; }

// A device name (CON, AUX, COM1, ...) opens a device, whose reads can wait:
// only files on disk are taken.
std::FILE* OpenStream(const char* name, const char* mode) {
    if (!name || !mode) return nullptr;
    std::FILE* file = std::fopen(name, mode);
    if (file && GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(file)))) != FILE_TYPE_DISK) {
        std::fclose(file);
        return nullptr;
    }
    return file;
}

std::string FileTextToSjis(const char* text) { return text ? text : ""; }

// Shift-JIS (code page 932) to UTF-16 to UTF-8. A program without a console
// has no standard error to write to: the line goes nowhere.
void WriteErrorLine(const char* text) {
    if (!text) text = "";
    const int wide = MultiByteToWideChar(932, 0, text, -1, nullptr, 0);
    if (wide <= 0) return;
    std::wstring utf16(std::size_t(wide), L'\0');
    MultiByteToWideChar(932, 0, text, -1, utf16.data(), wide);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, utf16.c_str(), -1, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0) return;
    std::string utf8(std::size_t(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.c_str(), -1, utf8.data(), bytes, nullptr, nullptr);
    std::fprintf(stderr, "%s\n", utf8.c_str());
    std::fflush(stderr);
}

void LockFor(IDirectDrawSurface*, const RECT&, bool) {}

}  // namespace pf
