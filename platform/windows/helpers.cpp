// The platform's own helpers on Windows: the C library already works in the
// program's code page and path form, and the file system already takes
// backslashes and any letter case.
#include <io.h>

#include <ctime>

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

void LockFor(IDirectDrawSurface*, const RECT&, bool) {}

}  // namespace pf
