#include "show/save_file.h"

#include <cstdio>
#include <cstring>

#include "platform/system.h"

unsigned char SaveBuffer[SaveFileSize] = {};
char PlayerName[SaveNameSize + 1] = "MORIVEL   ";

namespace {

constexpr int PathSize = 260;
constexpr char SaveFileName[] = "MORIVEL.dat";

// The Windows directory, a separator and the file name; false when it does not fit.
bool SaveFilePath(char (&path)[PathSize]) {
    const UINT length = GetWindowsDirectory(path, PathSize);
    // On a short buffer GetWindowsDirectory returns the size it needs, so a length of 260 or more
    // means path was not filled.
    if (length == 0 || length >= UINT(PathSize)) return false;
    const std::size_t used = std::strlen(path);
    if (used + 1 + sizeof SaveFileName > std::size_t(PathSize)) return false;
    path[used] = pf::PathSeparator();
    std::memcpy(path + used + 1, SaveFileName, sizeof SaveFileName);
    return true;
}

}  // namespace

bool ReadSaveFile() {
    char path[PathSize] = {};
    if (!SaveFilePath(path)) return false;
    std::FILE* file = pf::OpenStream(path, "rb");
    if (!file) return false;
    // The bytes a short file (or a failed read) does not give are 0.
    const std::size_t got = std::fread(SaveBuffer, 1, sizeof SaveBuffer, file);
    std::memset(SaveBuffer + got, 0, sizeof SaveBuffer - got);
    std::fclose(file);
    std::memcpy(PlayerName, SaveBuffer + SaveNameOffset, SaveNameSize);
    return true;
}

void CutTrailingBlanks(char* name) {
    bool cutting = false;
    for (int i = SaveNameSize - 1; i >= 1; --i) {
        if (name[i] == ' ') {
            name[i] = 0;
            cutting = true;
        } else if (cutting) {
            break;
        }
    }
}
