// The platform's own helpers on Windows: the C library already works in the
// program's code page and path form.
#include <ctime>

#include "platform/system.h"

namespace pf {

std::int64_t CurrentTime() { return std::int64_t(std::time(nullptr)); }

char PathSeparator() { return '\\'; }

std::FILE* OpenStream(const char* name, const char* mode) { return std::fopen(name, mode); }

}  // namespace pf
