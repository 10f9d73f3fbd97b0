/// @file
/// The program's folder (optionally redirected to a data directory), small
/// integer files, and system queries: free disk and memory, the date and time,
/// the command line. Paths are Shift-JIS in the platform's form.
#pragma once

namespace elSystem {

constexpr int PathSize = 256;  ///< the size of the path buffers, the 0 included

extern char PathBuffer[PathSize];  ///< result of ProgramDir; every call overwrites it
extern char PathTail[PathSize];  ///< last folder name and its separator, from the last redirection
extern char DataDir[PathSize];   ///< data directory without a trailing separator; empty: none

/// The program's folder with its trailing separator. With useDataDir set and a
/// data directory known, the data directory takes the place of everything above
/// the folder's own name. Returns PathBuffer.
const char* ProgramDir(int useDataDir);
/// Reads the data directory from the first line of fileName in the Windows
/// directory. Returns DataDir, or null (DataDir empty) when the file cannot be opened.
const char* ReadDataDir(const char* fileName);

/// Writes value as decimal text (no line end) to fileName in ProgramDir(1).
/// 0, or -1 when closing the file reports an error; 0 too when it cannot be created.
int WriteInt(const char* fileName, int value);
/// Reads one decimal integer from fileName in ProgramDir(1); 0 when the file
/// cannot be opened or holds no number.
int ReadInt(const char* fileName);
/// The same as WriteInt.
int SaveInt(const char* fileName, int value);
/// The same as ReadInt.
int LoadInt(const char* fileName);

/// Free bytes on the drive (32-bit, wrapping); 0 when the query fails.
int DiskFree(char drive);
/// Available physical memory in bytes.
int FreeMemory();
/// The argument text the program was started with.
const char* GetCommandLine();
/// Year, month (1..12), day (1..31) and the weekday's one-character name (at least 3 bytes).
void GetDate(int* year, int* month, int* day, char* weekday);
/// Hour (0..23), minute and second (0..59) of the local time.
void GetTime(int* hour, int* minute, int* second);

}  // namespace elSystem
