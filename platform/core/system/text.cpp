// Shift-JIS <-> UTF-8 at the platform's edges, and the one reversible form in
// which Shift-JIS text carries the bytes of file-system names it has no
// character for.
//
// A byte b (0x80..0xFF) that does not convert is carried as the two-byte
// user-defined character with lead 0xF0 + (b - 0x80) / 64 and trail
// 0x80 + b % 64 (F080..F0BF, F180..F1BF). The trail bytes are never ASCII, so
// the library's separators and dots are never taken from an escape, and every
// escape counts as one two-byte character. Only SjisToFileSystem turns them
// back; the display conversion shows them as '?'.
#include <cstring>
#include <string>

#include "platform/core/system/charset.h"
#include "platform/run.h"

namespace pf {
namespace {

bool IsLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

bool IsEscape(unsigned char lead, unsigned char trail) {
    return (lead == 0xF0 || lead == 0xF1) && trail >= 0x80 && trail <= 0xBF;
}

void AppendEscape(std::string& out, unsigned char byte) {
    unsigned i = byte - 0x80u;
    out.push_back(char(0xF0 + i / 64));
    out.push_back(char(0x80 + i % 64));
}

unsigned char EscapedByte(unsigned char lead, unsigned char trail) {
    return static_cast<unsigned char>(0x80 + (lead - 0xF0) * 64 + (trail - 0x80));
}

// Length of the well-formed UTF-8 character at text (1..4), or 0.
std::size_t Utf8Length(const unsigned char* s, std::size_t left) {
    unsigned char c = s[0];
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) lo = 0xA0;
        if (c == 0xED) hi = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) lo = 0x90;
        if (c == 0xF4) hi = 0x8F;
    } else {
        return 0;
    }
    if (left < n || s[1] < lo || s[1] > hi) return 0;
    for (std::size_t i = 2; i < n; ++i)
        if (s[i] < 0x80 || s[i] > 0xBF) return 0;
    return n;
}

// ASCII is the same in both, and needs no converter (opening one loads iconv's module).
bool Ascii(const char* text) {
    for (const char* p = text; *p; ++p)
        if (static_cast<unsigned char>(*p) >= 0x80) return false;
    return true;
}

// Walks Shift-JIS text: runs of ordinary text go to iconv, escapes to onEscape.
template <typename OnEscape>
std::string FromSjis(const char* sjis, OnEscape onEscape) {
    if (!sjis) return {};
    if (Ascii(sjis)) return sjis;
    std::size_t length = std::strlen(sjis);
    if (!charset::Available()) return std::string(sjis, length);
    const auto* s = reinterpret_cast<const unsigned char*>(sjis);
    std::string out;
    std::size_t run = 0;  // start of the text not yet converted
    for (std::size_t i = 0; i < length;) {
        if (IsLead(s[i]) && i + 1 < length) {
            if (IsEscape(s[i], s[i + 1])) {
                out += charset::FromCp932(sjis + run, i - run);
                onEscape(out, EscapedByte(s[i], s[i + 1]));
                i += 2;
                run = i;
            } else {
                i += 2;
            }
        } else {
            ++i;
        }
    }
    out += charset::FromCp932(sjis + run, length - run);
    return out;
}

}  // namespace

std::string SjisToUtf8(const char* sjis) {
    return FromSjis(sjis, [](std::string& out, unsigned char) { out.push_back('?'); });
}

std::string SjisToFileSystem(const char* sjis) {
    return FromSjis(sjis, [](std::string& out, unsigned char byte) { out.push_back(char(byte)); });
}

// A character is kept only when it converts to Shift-JIS and back to the same
// bytes, and its Shift-JIS form is not an escape: ¥ (which would become the
// backslash), 〜 (which comes back as ～) and the like are escaped, so every
// name comes back as it was.
std::string Utf8ToSjis(const char* utf8) {
    if (!utf8) return {};
    if (Ascii(utf8)) return utf8;
    std::size_t length = std::strlen(utf8);
    if (!charset::Available()) return std::string(utf8, length);
    const auto* s = reinterpret_cast<const unsigned char*>(utf8);
    std::string out, sjis, back;
    for (std::size_t i = 0; i < length;) {
        if (s[i] < 0x80) {
            out.push_back(char(s[i++]));
            continue;
        }
        std::size_t n = Utf8Length(s + i, length - i);
        if (n > 0 && charset::OneToCp932(utf8 + i, n, sjis) &&
            charset::OneFromCp932(sjis.data(), sjis.size(), back) &&
            back.compare(0, std::string::npos, utf8 + i, n) == 0 &&
            !(sjis.size() == 2 &&
              IsEscape(static_cast<unsigned char>(sjis[0]), static_cast<unsigned char>(sjis[1])))) {
            out += sjis;
            i += n;
            continue;
        }
        for (std::size_t k = 0; k < (n ? n : 1); ++k) AppendEscape(out, s[i + k]);
        i += n ? n : 1;
    }
    return out;
}

std::string FileTextToSjis(const char* text) {
    if (!text) return {};
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    std::size_t length = std::strlen(text);
    for (std::size_t i = 0; i < length;) {
        std::size_t n = Utf8Length(s + i, length - i);
        if (n == 0) return std::string(text, length);  // not UTF-8: Shift-JIS already
        i += n;
    }
    return Utf8ToSjis(text);
}

}  // namespace pf
