// Code page 932 through iconv; the converters stay open, as text is
// converted on every draw.
#include <iconv.h>
#include <cerrno>

#include "platform/core/system/charset.h"

namespace pf::charset {
namespace {

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool Ok() const { return cd_ != iconv_t(-1); }

    // Converts text; each byte that does not convert becomes '?'.
    std::string Run(const char* text, std::size_t length) {
        std::string out;
        char* in = const_cast<char*>(text);
        std::size_t inLeft = length;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char buffer[256];
        while (inLeft > 0) {
            char* o = buffer;
            std::size_t oLeft = sizeof buffer;
            std::size_t r = iconv(cd_, &in, &inLeft, &o, &oLeft);
            out.append(buffer, std::size_t(o - buffer));
            if (r == std::size_t(-1) && errno != E2BIG) {
                out.push_back('?');
                ++in;
                --inLeft;
                iconv(cd_, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

    // Converts one whole character; false when it has no form on the other side.
    bool One(const char* text, std::size_t length, std::string& out) {
        char* in = const_cast<char*>(text);
        std::size_t inLeft = length;
        char buffer[16];
        char* o = buffer;
        std::size_t oLeft = sizeof buffer;
        std::size_t r = iconv(cd_, &in, &inLeft, &o, &oLeft);
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (r == std::size_t(-1) || inLeft != 0) return false;
        out.assign(buffer, std::size_t(o - buffer));
        return true;
    }

private:
    iconv_t cd_;
};

Iconv& Decoder() {
    static Iconv converter("UTF-8", "CP932");
    return converter;
}
Iconv& Encoder() {
    static Iconv converter("CP932", "UTF-8");
    return converter;
}

}  // namespace

bool Available() { return Decoder().Ok() && Encoder().Ok(); }

std::string FromCp932(const char* sjis, std::size_t length) { return Decoder().Run(sjis, length); }

bool OneFromCp932(const char* sjis, std::size_t length, std::string& utf8) {
    return Decoder().One(sjis, length, utf8);
}

bool OneToCp932(const char* utf8, std::size_t length, std::string& sjis) {
    return Encoder().One(utf8, length, sjis);
}

}  // namespace pf::charset
