// Bounded Shift-JIS text helpers: nothing is written past the buffer and no
// two-byte character is split.
#pragma once
#include <cstddef>

namespace elSystem {

// True for the first byte of a two-byte Shift-JIS character.
inline bool IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Appends as much of src to the text in buffer (size bytes) as fits whole
// characters. Returns false when something was cut.
bool AppendSjis(char* buffer, std::size_t size, const char* src);

// Index of the last sep in text[0..limit) that is a character of its own (not
// the second byte of a two-byte character), or -1.
long LastSeparator(const char* text, long limit, char sep);

}  // namespace elSystem
