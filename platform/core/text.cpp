// Shift-JIS <-> UTF-8 at the platform's edges.
#include <cerrno>
#include <iconv.h>

#include <cstring>
#include <string>

#include "platform/run.h"

namespace pf {
namespace {

// Converts with iconv; bytes that do not convert are replaced by '?'.
std::string Convert(const char* to, const char* from, const char* text) {
    if (!text) return {};
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return text;
    std::string out;
    char* in = const_cast<char*>(text);
    std::size_t inLeft = std::strlen(text);
    char buffer[256];
    while (inLeft > 0) {
        char* o = buffer;
        std::size_t oLeft = sizeof buffer;
        std::size_t r = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buffer, std::size_t(o - buffer));
        if (r == std::size_t(-1) && errno != E2BIG) {
            out.push_back('?');
            ++in;
            --inLeft;
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

}  // namespace

std::string SjisToUtf8(const char* sjis) { return Convert("UTF-8", "CP932", sjis); }
std::string Utf8ToSjis(const char* utf8) { return Convert("CP932", "UTF-8", utf8); }

}  // namespace pf
