// Free disk space and memory, the local date and time, the command line.
#include <climits>
#include <cstring>

#include "el/system/path_rules.h"
#include "el/system/paths.h"
#include "el/system/program_state.h"
#include "platform/system.h"

namespace elSystem {

namespace {

// Indexed by the day of the week, 0 = Sunday.
const char* const WeekdayNames[7] = {"日", "月", "火", "水", "木", "金", "土"};

}  // namespace

int DiskFree(char drive) {
    char root[4];
    DriveRoot(root, drive, pf::PathSeparator());
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
    if (!GetDiskFreeSpace(root, &sectorsPerCluster, &bytesPerSector, &freeClusters,
                              &totalClusters))
        return 0;
    return static_cast<int>(sectorsPerCluster * bytesPerSector * freeClusters);
}

int FreeMemory() {
    MEMORYSTATUS status = {};
    status.dwLength = 32;
    GlobalMemoryStatus(&status);
    // A 32-bit program sees at most 2 GiB of it.
    if (status.dwAvailPhys > static_cast<std::size_t>(INT_MAX)) return INT_MAX;
    return static_cast<int>(status.dwAvailPhys);
}

const char* GetCommandLine() { return Program.CommandLine; }

void GetDate(int* year, int* month, int* day, char* weekday) {
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    *year = now.wYear;
    *month = now.wMonth;
    *day = now.wDay;
    std::memcpy(weekday, WeekdayNames[now.wDayOfWeek % 7], 3);
}

void GetTime(int* hour, int* minute, int* second) {
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    *hour = now.wHour;
    *minute = now.wMinute;
    *second = now.wSecond;
}

}  // namespace elSystem
