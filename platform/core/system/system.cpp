// Clocks, message boxes, paths, disk and memory queries, global memory blocks.
#include "platform/system.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <pwd.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "platform/core/sound/service.h"
#include "platform/core/system/backend.h"
#include "platform/core/system/program_file.h"
#include "platform/core/system/run_rules.h"
#include "platform/run.h"

namespace pf {
namespace {

// Copies text into a caller's buffer of size bytes; returns the length copied,
// or the size needed (terminator included) when it does not fit.
DWORD CopyOut(const std::string& text, char* buffer, DWORD size) {
    // With no buffer or a size of 0 nothing is written and the size needed comes back, so a caller
    // can measure first: "abc" gives 4.
    if (!buffer || size == 0) return DWORD(text.size() + 1);
    // Equal lengths count as too long, because the terminator needs a byte too: "abc" into 3 bytes
    // leaves "ab" and returns 4, while 4 bytes hold it all and return 3.
    if (text.size() >= size) {
        std::memcpy(buffer, text.data(), size - 1);
        buffer[size - 1] = '\0';
        return DWORD(text.size() + 1);
    }
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return DWORD(text.size());
}

bool Absolute(const char* path) { return path && path[0] == '/'; }

// The data folder of the user, named after the program: $XDG_DATA_HOME/NAME,
// else ~/.local/share/NAME with the home from HOME or, without one, the
// password database. Relative values are ignored, as the XDG rules say. Empty
// when no home is known: never a folder other users could have made first.
std::string DefaultWindowsDir() {
    const std::string name = ProgramName();
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); Absolute(xdg))
        return std::string(xdg) + "/" + name;
    const char* home = std::getenv("HOME");
    if (!Absolute(home)) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    if (Absolute(home)) return std::string(home) + "/.local/share/" + name;
    static bool told = false;
    if (!told) {
        std::fprintf(stderr,
                     "%s: no home folder (HOME unset, none in the password database); "
                     "running without a data folder\n",
                     name.c_str());
        told = true;
    }
    return std::string();
}

// Header placed directly before the memory of each global block. A handle points just past it, so
// GlobalSize and GlobalFree step back by one GlobalBlock to reach it.
struct GlobalBlock {
    std::size_t size;
    UINT flags;
};

}  // namespace

DWORD GetTickCount() { return RunTicks(); }
void Sleep(DWORD ms) {
    RunSleep(ms);
    sound::Service();
}
std::int64_t CurrentTime() { return RunNow(); }

void GetLocalTime(SYSTEMTIME* st) {
    if (!st) return;
    std::time_t t = std::time_t(CurrentTime());
    std::tm tm{};
    localtime_r(&t, &tm);
    // struct tm counts years from 1900 and months from 0, so 100 and 0 become 2000 and 1.
    st->wYear = WORD(tm.tm_year + 1900);
    st->wMonth = WORD(tm.tm_mon + 1);
    st->wDayOfWeek = WORD(tm.tm_wday);
    st->wDay = WORD(tm.tm_mday);
    st->wHour = WORD(tm.tm_hour);
    st->wMinute = WORD(tm.tm_min);
    st->wSecond = WORD(tm.tm_sec);
    // The clock counts whole seconds, so the milliseconds are taken from the tick counter.
    st->wMilliseconds = WORD(GetTickCount() % 1000);
}

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
    return AnswerMessageBox(owner, SjisToUtf8(text ? text : ""),
                            SjisToUtf8(caption ? caption : "エラー"), type);
}

void WriteErrorLine(const char* text) {
    std::fprintf(stderr, "%s\n", SjisToUtf8(text ? text : "").c_str());
    std::fflush(stderr);
}

BOOL MessageBeep(UINT type) {
    CountBeep();
    sound::PlayBeep(type);
    return TRUE;
}

const std::string& ProgramFile() {
    static const std::string file = [] {
        char path[4096];
        ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
        return n > 0 ? std::string(path, std::size_t(n)) : std::string();
    }();
    return file;
}

DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size) {
    // The path the program was started from (as Windows gives the path it was
    // loaded from); the program's name while it cannot be read.
    static const std::string started = Utf8ToSjis(ProgramFile().c_str());
    const std::string sjis = started.empty() ? Utf8ToSjis(ProgramName()) : started;
    DWORD r = CopyOut(sjis, buffer, size);
    return r > sjis.size() ? (size ? size : 0) : r;
}

// 0, with the buffer emptied, when there is no data folder.
UINT GetWindowsDirectory(char* buffer, UINT size) {
    const std::string& option = CurrentOptions().windowsDir;
    const std::string dir = option.empty() ? DefaultWindowsDir() : option;
    if (dir.empty()) {
        if (buffer && size) buffer[0] = '\0';
        return 0;
    }
    std::string sjis = Utf8ToSjis(dir.c_str());
    while (sjis.size() > 1 && sjis.back() == '/') sjis.pop_back();
    return CopyOut(sjis, buffer, size);
}

char PathSeparator() { return '/'; }

BOOL GetDiskFreeSpace(const char* root, DWORD* sectorsPerCluster, DWORD* bytesPerSector,
                      DWORD* freeClusters, DWORD* totalClusters) {
    // A null root asks about the current directory.
    std::string path = root ? NativePath(root) : std::string(".");
    struct statvfs s {};
    if (statvfs(path.c_str(), &s) != 0) return FALSE;
    // Clusters of one block; counts saturate at 32 bits, as the old call's did.
    auto clamp32 = [](unsigned long long v) { return DWORD(std::min<unsigned long long>(v, 0xFFFFFFFFu)); };
    // f_blocks and f_bavail are counted in units of f_frsize; f_bsize serves where that is 0. A
    // unit of 4096 bytes is reported as 8 sectors of 512, and one below 512 still as 1 sector.
    unsigned long long block = s.f_frsize ? s.f_frsize : s.f_bsize;
    if (sectorsPerCluster) *sectorsPerCluster = DWORD(std::max<unsigned long long>(1, block / 512));
    if (bytesPerSector) *bytesPerSector = 512;
    if (freeClusters) *freeClusters = clamp32(s.f_bavail);
    if (totalClusters) *totalClusters = clamp32(s.f_blocks);
    return TRUE;
}

void GlobalMemoryStatus(MEMORYSTATUS* status) {
    if (!status) return;
    long pages = sysconf(_SC_PHYS_PAGES), avail = sysconf(_SC_AVPHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    std::size_t total = pages > 0 && page > 0 ? std::size_t(pages) * std::size_t(page) : 0;
    std::size_t free = avail > 0 && page > 0 ? std::size_t(avail) * std::size_t(page) : 0;
    status->dwLength = sizeof(MEMORYSTATUS);
    status->dwMemoryLoad = total ? DWORD(100 - (unsigned long long)free * 100 / total) : 0;
    status->dwTotalPhys = total;
    status->dwAvailPhys = free;
    status->dwTotalPageFile = total;
    status->dwAvailPageFile = free;
    // The address space of a process: 128 TiB, or 2 GiB where pointers have 32 bits.
    constexpr std::size_t Virtual = sizeof(void*) >= 8 ? std::size_t(~0ull >> 17) + 1 : 0x80000000u;
    status->dwTotalVirtual = Virtual;
    status->dwAvailVirtual = Virtual;
}

// Memory is zeroed whatever the flags say, and even a request for 0 bytes gets one byte behind the
// header, so its handle points into the allocation.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes) {
    void* p = std::calloc(1, sizeof(GlobalBlock) + std::max<std::size_t>(bytes, 1));
    if (!p) return nullptr;
    *static_cast<GlobalBlock*>(p) = GlobalBlock{bytes, flags};
    return reinterpret_cast<HGLOBAL>(static_cast<GlobalBlock*>(p) + 1);
}

// A handle is the address of the memory itself and blocks do not move, so locking keeps no count
// and an unlock has nothing to release.
void* GlobalLock(HGLOBAL mem) { return mem; }
BOOL GlobalUnlock(HGLOBAL mem) { return FALSE; }

HGLOBAL GlobalFree(HGLOBAL mem) {
    if (mem) std::free(reinterpret_cast<GlobalBlock*>(mem) - 1);
    return nullptr;
}

// Gives the size asked for, not the size allocated: a request for 0 bytes reports 0. A null handle
// also gives 0.
std::size_t GlobalSize(HGLOBAL mem) {
    return mem ? (reinterpret_cast<GlobalBlock*>(mem) - 1)->size : 0;
}

}  // namespace pf
