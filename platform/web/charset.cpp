// Code page 932 through the browser's Shift-JIS decoder (page/page.js).
#include <vector>

#include "platform/core/system/charset.h"
#include "platform/web/bridge.h"

namespace pf::charset {

bool Available() { return true; }

std::string FromCp932(const char* sjis, std::size_t length) {
    if (length == 0) return {};
    // UTF-8 takes at most three bytes for each Shift-JIS byte.
    std::vector<char> out(length * 3 + 1);
    int n = web_sjis_to_utf8(sjis, int(length), out.data(), int(out.size()));
    if (n < 0) return std::string(length, '?');
    std::string text(out.data(), std::size_t(n));
    // The decoder's replacement character stands for what did not convert.
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 3, "\xEF\xBF\xBD") == 0) {
            result.push_back('?');
            i += 2;
        } else {
            result.push_back(text[i]);
        }
    }
    return result;
}

bool OneFromCp932(const char* sjis, std::size_t length, std::string& utf8) {
    std::string text = FromCp932(sjis, length);
    if (text.empty() || text.find('?') != std::string::npos) return false;
    utf8 = text;
    return true;
}

bool OneToCp932(const char* utf8, std::size_t length, std::string& sjis) {
    char out[2];
    int n = web_sjis_of(utf8, int(length), out);
    if (n == 0) return false;
    sjis.assign(out, std::size_t(n));
    return true;
}

}  // namespace pf::charset
