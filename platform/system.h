/// @file
/// Kernel-like services: clocks, message boxes, paths, disk and memory, global memory.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/types.h"

/// The platform's own helpers, in both modes.
namespace pf {

/// Seconds since 1970-01-01 UTC (what time(NULL) gives).
std::int64_t CurrentTime();
/// The path separator of this platform: '/' for the core, '\\' on Windows.
char PathSeparator();
/// The file a library name stands for, as the system's calls take it. In the
/// core the name is Shift-JIS (escaped bytes turned back, see Utf8ToSjis), a
/// backslash separates folders as '/' does, and a folder or file name that
/// does not exist matches an entry that differs only in letter case, as on
/// Windows. Every path the library hands to the system goes through here.
std::string NativePath(const char* name);
/// Opens a library file like fopen (modes r, w, a, with +, b, t or x) at
/// NativePath(name). Only files on disk open: a folder, FIFO, device or
/// socket is a file that cannot be opened, and opening never waits.
std::FILE* OpenStream(const char* name, const char* mode);
/// Text a user wrote in a file on this system (a folder named in the
/// data-directory file) as library text. In the core UTF-8 is converted like a
/// file-system name and text that is not UTF-8 is taken for Shift-JIS already.
std::string FileTextToSjis(const char* text);
/// Writes library text (Shift-JIS) as one line to standard error, in UTF-8.
void WriteErrorLine(const char* text);

}  // namespace pf

#ifndef _WIN32  // on Windows the SDK declares the rest (through platform/types.h)

/// A local date and time, as GetLocalTime gives it.
struct SYSTEMTIME {
    ///@{
    /// Year (1998), month (1..12), day of the week (0 Sunday), day (1..31),
    /// hour (0..23), minute, second (0..59) and millisecond.
    WORD wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond, wMilliseconds;
    ///@}
};

/// @name Message boxes
///@{

/// A message box's buttons (MB_OK...), icon (MB_ICON), default button and modality; MB_TYPEMASK and
/// MB_ICONMASK pick the buttons and the icon out of a type.
constexpr UINT MB_OK = 0x0000, MB_OKCANCEL = 0x0001, MB_YESNOCANCEL = 0x0003, MB_YESNO = 0x0004,
               MB_ICONHAND = 0x0010, MB_ICONERROR = 0x0010, MB_ICONQUESTION = 0x0020,
               MB_ICONEXCLAMATION = 0x0030, MB_ICONWARNING = 0x0030,
               MB_ICONASTERISK = 0x0040, MB_ICONINFORMATION = 0x0040, MB_DEFBUTTON2 = 0x0100,
               MB_APPLMODAL = 0x0000, MB_SYSTEMMODAL = 0x1000, MB_TASKMODAL = 0x2000,
               MB_SETFOREGROUND = 0x10000, MB_TOPMOST = 0x40000;
constexpr UINT MB_TYPEMASK = 0x000F, MB_ICONMASK = 0x00F0;
///@}

/// The memory of the machine, as GlobalMemoryStatus gives it, in bytes.
struct MEMORYSTATUS {
    DWORD dwLength;               ///< the record's size, set by the caller
    DWORD dwMemoryLoad;           ///< the share of physical memory in use, 0..100
    std::size_t dwTotalPhys;      ///< physical memory
    std::size_t dwAvailPhys;      ///< physical memory free
    std::size_t dwTotalPageFile;  ///< the paging file's size (0 here)
    std::size_t dwAvailPageFile;  ///< its free part (0 here)
    std::size_t dwTotalVirtual;   ///< the program's address space (0 here)
    std::size_t dwAvailVirtual;   ///< its free part (0 here)
};

/// @name Global memory
///@{

/// Kinds of GlobalAlloc block: fixed (the handle is the pointer), zeroed.
constexpr UINT GMEM_FIXED = 0x0000, GMEM_MOVEABLE = 0x0002, GMEM_ZEROINIT = 0x0040,
               GPTR = 0x0040, GHND = 0x0042;
///@}

namespace pf {

/// Millisecond tick count since the start; wraps at 2^32.
DWORD GetTickCount();
/// Waits ms milliseconds (of the virtual clock under --tick), serving the sound meanwhile.
void Sleep(DWORD ms);
/// The local date and time.
void GetLocalTime(SYSTEMTIME* st);
/// A modal box of text and caption (Shift-JIS) with the buttons and icon of
/// type; the id of the button that closed it (IDOK, IDYES...). The owner's
/// window procedure keeps receiving messages sent to it while the box is open.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
/// The system's beep.
BOOL MessageBeep(UINT type);

/// The program's own file name (the executable, links followed) in the
/// platform's path form, cut to size bytes with its 0; its length.
DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size);
/// The folder that stands in for the Windows directory, without a trailing separator.
UINT GetWindowsDirectory(char* buffer, UINT size);

/// The size and free space of the file system holding root, as clusters of sectors (each count at
/// most 2^32 - 1); FALSE when it cannot be asked.
BOOL GetDiskFreeSpace(const char* root, DWORD* sectorsPerCluster, DWORD* bytesPerSector,
                      DWORD* freeClusters, DWORD* totalClusters);
/// The machine's memory.
void GlobalMemoryStatus(MEMORYSTATUS* status);
/// A block of memory (zeroed with GMEM_ZEROINIT), or null.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
/// The block's memory.
void* GlobalLock(HGLOBAL mem);
/// Ends a GlobalLock (nothing to do for fixed blocks).
BOOL GlobalUnlock(HGLOBAL mem);
/// Frees the block; null.
HGLOBAL GlobalFree(HGLOBAL mem);
/// The block's size in bytes.
std::size_t GlobalSize(HGLOBAL mem);

}  // namespace pf

using pf::GetTickCount;
using pf::Sleep;
using pf::GetLocalTime;
using pf::MessageBox;
using pf::MessageBeep;
using pf::GetModuleFileName;
using pf::GetWindowsDirectory;
using pf::GetDiskFreeSpace;
using pf::GlobalMemoryStatus;
using pf::GlobalAlloc;
using pf::GlobalLock;
using pf::GlobalUnlock;
using pf::GlobalFree;
using pf::GlobalSize;
#endif  // _WIN32
