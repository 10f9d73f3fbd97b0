// The folder and file-name rules of the path operations, with the separator as a
// parameter: '\\' gives the Windows form, '/' the POSIX form. The operations in
// paths.h use pf::PathSeparator(). Every buffer is bounded by its size.
#pragma once
#include <cstddef>

namespace elSystem {

// Cuts the file name off a full path, keeping the folder's trailing separator.
// A path without any separator becomes empty.
void CutFileName(char* path, char sep);

// Replaces everything above the folder's last name by dataDir:
// folder "C:\APPS\GAME\" with dataDir "D:\DATA" gives "D:\DATA\GAME\".
// tail keeps the last folder name with its separator; a folder with no name
// above the root leaves tail as it was. When the result would not fit,
// folder stays as it was.
void RedirectToDataDir(char* folder, std::size_t folderSize, const char* dataDir, char* tail,
                       std::size_t tailSize, char sep);

// windowsDir, a separator unless it is empty or already ends with one, then name.
// False when the result does not fit.
bool WindowsDirFile(char* out, std::size_t size, const char* windowsDir, const char* name, char sep);

// The line of the data-directory file: a line end, then a trailing separator, removed.
void TrimDataDirLine(char* line, char sep);

// The root folder of a drive: "D:\" in the Windows form; "/" in the POSIX form,
// which has no drive letters. out holds at least 4 bytes.
void DriveRoot(char* out, char drive, char sep);

// folder followed by name; false (and out empty) when it does not fit.
bool JoinPath(char* out, std::size_t size, const char* folder, const char* name);

}  // namespace elSystem
