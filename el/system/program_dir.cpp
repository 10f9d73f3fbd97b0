// The program's folder and the data-directory file.
#include <cstdio>
#include <cstring>

#include "el/system/path_rules.h"
#include "el/system/paths.h"
#include "el/system/program_state.h"
#include "el/system/sjis_text.h"
#include "platform/system.h"

namespace elSystem {

char PathBuffer[PathSize] = "";
char PathTail[PathSize] = "";
char DataDir[PathSize] = "";

const char* ProgramDir(int useDataDir) {
    char sep = pf::PathSeparator();
    PathBuffer[0] = '\0';
    GetModuleFileName(Program.Instance, PathBuffer, PathSize);
    PathBuffer[PathSize - 1] = '\0';
    CutFileName(PathBuffer, sep);
    if (useDataDir == 0 || DataDir[0] == '\0') return PathBuffer;
    RedirectToDataDir(PathBuffer, PathSize, DataDir, PathTail, PathSize, sep);
    return PathBuffer;
}

const char* ReadDataDir(const char* fileName) {
    char sep = pf::PathSeparator();
    char windowsDir[PathSize] = "";
    char path[PathSize];
    const bool haveDir = GetWindowsDirectory(windowsDir, PathSize) != 0;  // none: no file to read
    windowsDir[PathSize - 1] = '\0';
    std::FILE* file = nullptr;
    if (haveDir && WindowsDirFile(path, PathSize, windowsDir, fileName, sep)) file = pf::OpenStream(path, "rt");
    DataDir[0] = '\0';
    if (!file) return nullptr;
    char line[PathSize] = "";
    if (!std::fgets(line, PathSize, file)) line[0] = '\0';  // no line at all: no data directory
    std::fclose(file);
    // The line as this system writes folder names, in the library's text.
    AppendSjis(DataDir, PathSize, pf::FileTextToSjis(line).c_str());
    TrimDataDirLine(DataDir, sep);
    return DataDir;
}

}  // namespace elSystem
