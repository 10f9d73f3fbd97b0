/// @file
/// Japanese text for the library from a game's UTF-8 sources, converted while
/// the game compiles: every text the library takes is Shift-JIS.
#pragma once
#include <cstddef>

#include "el/system/sjis_table.h"

namespace elSystem {

/// Shift-JIS text made by elSystem::Sjis: the bytes of the text, a 0 and, up
/// to the size of the UTF-8 literal it came from, more 0s. It converts to the
/// `const char*` that the library's operations take.
template <std::size_t N>
struct SjisText {
    char Text[N] = {};  ///< the Shift-JIS bytes, ended by a 0

    /// The text, valid as long as this object lives: pass it on directly, or
    /// keep the whole object (`constexpr auto title = elSystem::Sjis(u8"…");`),
    /// never only this pointer to a temporary.
    constexpr const char* c_str() const { return Text; }
    /// The same as c_str(), so that the text passes for a `const char*`.
    constexpr operator const char*() const { return Text; }
};

namespace sjis_detail {

// Not constant expressions: reaching one of them stops the compilation, which
// names it.
inline void TextIsNotUtf8() {}
inline void CharacterHasNoShiftJisForm() {}

// The Shift-JIS form of a code point outside ASCII, or 0 when it has none.
constexpr unsigned Lookup(unsigned codePoint) {
    std::size_t low = 0, high = sizeof SjisTable / sizeof SjisTable[0];
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        const unsigned at = SjisTable[middle] >> 16;
        if (at == codePoint) return SjisTable[middle] & 0xFFFF;
        if (at < codePoint) low = middle + 1;
        else high = middle;
    }
    return 0;
}

}  // namespace sjis_detail

/// The Shift-JIS form of a UTF-8 string literal, made while the program
/// compiles, so that a game's sources need no code-page option:
/// `elDraw::Text(8, 8, elSystem::Sjis(u8"こんにちは"));`. The forms are code
/// page 932's, the same bytes as the library's own texts (compiled with
/// GCC's `-fexec-charset=CP932`): the yen sign, for one, is the backslash's
/// byte. A character without a form (an emoji, é, the private use area) or
/// bytes that are not UTF-8 stop the compilation. For texts that are not
/// literals, `pf::Utf8ToSjis` converts at run time.
template <std::size_t N>
consteval SjisText<N> Sjis(const char8_t (&utf8)[N]) {
    SjisText<N> out;
    std::size_t o = 0;
    for (std::size_t i = 0; i + 1 < N;) {
        const unsigned c = utf8[i];
        unsigned codePoint = 0, length = 0;
        if (c < 0x80) codePoint = c, length = 1;
        else if (c >= 0xC2 && c < 0xE0) codePoint = c & 0x1F, length = 2;
        else if (c >= 0xE0 && c < 0xF0) codePoint = c & 0x0F, length = 3;
        else if (c >= 0xF0 && c < 0xF5) codePoint = c & 0x07, length = 4;
        else sjis_detail::TextIsNotUtf8();
        if (i + length >= N) sjis_detail::TextIsNotUtf8();
        for (unsigned k = 1; k < length; ++k) {
            if ((utf8[i + k] & 0xC0) != 0x80) sjis_detail::TextIsNotUtf8();
            codePoint = codePoint << 6 | (utf8[i + k] & 0x3F);
        }
        if ((length == 3 && codePoint < 0x800) || (length == 4 && codePoint < 0x10000))
            sjis_detail::TextIsNotUtf8();
        i += length;
        if (codePoint < 0x80) {
            out.Text[o++] = char(codePoint);
            continue;
        }
        const unsigned form = sjis_detail::Lookup(codePoint);
        if (form == 0) sjis_detail::CharacterHasNoShiftJisForm();
        if (form > 0xFF) out.Text[o++] = char(form >> 8);
        out.Text[o++] = char(form & 0xFF);
    }
    return out;
}

}  // namespace elSystem
