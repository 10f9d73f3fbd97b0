// Folder and file-name rules, for either separator.
#include "el/system/path_rules.h"

#include <cstring>

#include "el/system/sjis_text.h"

namespace elSystem {

namespace {

// Builds and trims folder paths in place or into the caller's buffers. Separators are found
// through LastSeparator, so the second byte of a two-byte character is not mistaken for one.
// Lengths are checked before a path is assembled.
long Length(const char* text) { return static_cast<long>(std::strlen(text)); }

bool EndsWith(const char* text, char c) {
    long len = Length(text);
    // The byte test alone is not enough: in Shift-JIS, 表 ends in the byte 0x5C, the same as a
    // backslash.
    return len > 0 && text[len - 1] == c && LastSeparator(text, len, c) == len - 1;
}

}  // namespace

void CutFileName(char* path, char sep) {
    long cut = LastSeparator(path, Length(path), sep);
    path[cut + 1] = '\0';  // -1 leaves the empty text
}

void RedirectToDataDir(char* folder, std::size_t folderSize, const char* dataDir, char* tail,
                       std::size_t tailSize, char sep) {
    long len = Length(folder);
    // Searching up to len - 1 skips the trailing separator. For "C:\APPS\GAME\", len is 13 and
    // above is 7, so 6 bytes are copied: "GAME\" and its terminator.
    long above = LastSeparator(folder, len - 1, sep);  // the separator before the last name
    if (above >= 0 && static_cast<std::size_t>(len - above) <= tailSize) {
        std::memcpy(tail, folder + above + 1, static_cast<std::size_t>(len - above));
    }
    std::size_t dirLen = std::strlen(dataDir);
    std::size_t tailLen = std::strlen(tail);
    if (dirLen + 1 + tailLen >= folderSize) return;
    std::memcpy(folder, dataDir, dirLen);
    folder[dirLen] = sep;
    std::memcpy(folder + dirLen + 1, tail, tailLen + 1);
}

bool WindowsDirFile(char* out, std::size_t size, const char* windowsDir, const char* name, char sep) {
    bool addSep = windowsDir[0] != '\0' && !EndsWith(windowsDir, sep);
    std::size_t dirLen = std::strlen(windowsDir);
    std::size_t nameLen = std::strlen(name);
    std::size_t need = dirLen + (addSep ? 1 : 0) + nameLen;
    // need leaves out the terminator, so a result of exactly size bytes is refused too.
    if (need >= size) {
        if (size > 0) out[0] = '\0';
        return false;
    }
    std::memcpy(out, windowsDir, dirLen);
    if (addSep) out[dirLen++] = sep;
    std::memcpy(out + dirLen, name, nameLen + 1);
    return true;
}

void TrimDataDirLine(char* line, char sep) {
    long len = Length(line);
    // The order matters: the line end hides the trailing separator until it is gone. Only one
    // separator is removed.
    if (len > 0 && line[len - 1] == '\n') line[--len] = '\0';
    if (len > 0 && line[len - 1] == '\r') line[--len] = '\0';  // a line end written as CR LF
    if (EndsWith(line, sep)) line[len - 1] = '\0';
}

void DriveRoot(char* out, char drive, char sep) {
    if (sep == '/') {
        out[0] = '/';
        out[1] = '\0';
        return;
    }
    out[0] = drive;
    out[1] = ':';
    out[2] = sep;
    out[3] = '\0';
}

bool JoinPath(char* out, std::size_t size, const char* folder, const char* name) {
    // No separator is inserted, so folder must already end with one.
    std::size_t need = std::strlen(folder) + std::strlen(name);
    if (need >= size) {
        if (size > 0) out[0] = '\0';
        return false;
    }
    std::strcpy(out, folder);
    std::strcat(out, name);
    return true;
}

}  // namespace elSystem
