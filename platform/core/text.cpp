// Shift-JIS <-> UTF-8 at the platform's edges.
#include <cerrno>
#include <iconv.h>

#include <cstring>
#include <string>

#include "platform/run.h"

namespace pf {
namespace {

// Converts with iconv; bytes that do not convert are replaced by '?'.
std::string Convert(iconv_t cd, const char* text) {
    if (!text) return {};
    if (cd == iconv_t(-1)) return text;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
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
    return out;
}

// ASCII is the same in both, and needs no converter (opening one loads iconv's module).
bool Ascii(const char* text) {
    for (const char* p = text; *p; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80) return false;
    return true;
}

}  // namespace

// The converters stay open: text is converted on every draw.
std::string SjisToUtf8(const char* sjis) {
    if (!sjis || Ascii(sjis)) return sjis ? sjis : std::string();
    static iconv_t cd = iconv_open("UTF-8", "CP932");
    return Convert(cd, sjis);
}
std::string Utf8ToSjis(const char* utf8) {
    if (!utf8 || Ascii(utf8)) return utf8 ? utf8 : std::string();
    static iconv_t cd = iconv_open("CP932", "UTF-8");
    return Convert(cd, utf8);
}

}  // namespace pf
