// Code page 932 (Shift-JIS) and UTF-8 as the system converts them: iconv
// (charset_iconv.cpp), or the browser's decoder in the web build.
#pragma once
#include <cstddef>
#include <string>

namespace pf::charset {

// False when the system has no converter: text then passes unconverted.
bool Available();
// Shift-JIS text as UTF-8; each byte that does not convert becomes '?'.
std::string FromCp932(const char* sjis, std::size_t length);
// One whole character each way; false when it has no form on the other side.
bool OneFromCp932(const char* sjis, std::size_t length, std::string& utf8);
bool OneToCp932(const char* utf8, std::size_t length, std::string& sjis);

}  // namespace pf::charset
