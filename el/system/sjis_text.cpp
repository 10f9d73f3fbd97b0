// Bounded Shift-JIS text helpers.
#include "el/system/sjis_text.h"

#include <cstring>

namespace elSystem {

// Appends and searches Shift-JIS text one whole character at a time. AppendSjis needs buffer to
// hold terminated text already, and keeps one byte free for the new terminator: with size 4 and 2
// bytes used, a two-byte character is refused.
bool AppendSjis(char* buffer, std::size_t size, const char* src) {
    if (size == 0) return src[0] == '\0';
    std::size_t len = std::strlen(buffer);
    std::size_t i = 0;
    bool whole = true;
    while (src[i] != '\0') {
        std::size_t width = IsSjisLead(static_cast<unsigned char>(src[i])) ? 2 : 1;
        if (width == 2 && src[i + 1] == '\0') {  // a dangling first byte is dropped
            whole = false;
            break;
        }
        if (len + width >= size) {
            whole = false;
            break;
        }
        for (std::size_t k = 0; k < width; ++k) buffer[len++] = src[i++];
    }
    buffer[len] = '\0';
    return whole;
}

long LastSeparator(const char* text, long limit, char sep) {
    long found = -1;
    for (long i = 0; i < limit && text[i] != '\0';) {
        // A lead byte cut off by limit or the terminator counts as a single byte, so the scan
        // never steps past either.
        if (IsSjisLead(static_cast<unsigned char>(text[i])) && i + 1 < limit && text[i + 1] != '\0') {
            i += 2;
            continue;
        }
        if (text[i] == sep) found = i;
        ++i;
    }
    return found;
}

}  // namespace elSystem
