// Path rules in the Windows and the POSIX form, the program folder, the
// data-directory file, integer files and the date queries.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "el/app/host_state.h"
#include "el/system/path_rules.h"
#include "el/system/paths.h"
#include "platform/system.h"
#include "virtual_clock.h"

using namespace elSystem;
namespace fs = std::filesystem;

// The path rules are tested as plain string functions that take the separator as an argument, so
// Windows and POSIX forms both run here. The TempDir tests then follow the same rules through real
// files: the data directory comes from a file in the Windows directory or is set directly in
// DataDir, and integer files land in its subfolder named after the program's folder. DataDir,
// PathBuffer and PathTail are shared globals, so the order of calls within a test matters. The
// last tests cover the date, time and system queries.
TEST(PathRules, ProgramFolderAndDataDirectory) {
    struct Case {
        const char* program;
        char sep;
        const char* dataDir;
        const char* folder;      // flag 0
        const char* redirected;  // flag 1
        const char* tail;
    } cases[] = {
        {"C:\\X\\Y\\Z.SCR", '\\', "E:\\W", "C:\\X\\Y\\", "E:\\W\\Y\\", "Y\\"},
        {"C:\\APPS\\GAME\\SAVER.SCR", '\\', "D:\\DATA", "C:\\APPS\\GAME\\", "D:\\DATA\\GAME\\", "GAME\\"},
        {"C:\\SAVER.SCR", '\\', "D:\\DATA", "C:\\", "D:\\DATA\\", ""},
        {"C:\\表\\Z.SCR", '\\', "D:\\DATA", "C:\\表\\", "D:\\DATA\\表\\", "表\\"},  // 表 ends in byte 0x5C
        {"SAVER.SCR", '\\', "D:\\DATA", "", "D:\\DATA\\", ""},
        {"/opt/x/y/morivel", '/', "/data", "/opt/x/y/", "/data/y/", "y/"},
        {"/morivel", '/', "/data", "/", "/data/", ""},
    };
    for (const Case& c : cases) {
        char folder[PathSize];
        std::strcpy(folder, c.program);
        CutFileName(folder, c.sep);
        EXPECT_STREQ(folder, c.folder);
        // The tail starts empty for each case because a root folder leaves it as it was.
        char tail[PathSize] = "";
        // The folder left by CutFileName is the input here: "C:\X\Y\" gives the tail "Y\", and
        // "E:\W" plus a separator plus the tail gives "E:\W\Y\". The search for the last folder
        // must step over whole characters, or the second byte of 表 would pass for a separator.
        RedirectToDataDir(folder, PathSize, c.dataDir, tail, PathSize, c.sep);
        EXPECT_STREQ(folder, c.redirected);
        EXPECT_STREQ(tail, c.tail);
    }
}

TEST(PathRules, RootFolderKeepsTheTailOfAnEarlierRedirection) {
    char tail[PathSize] = "GAME\\";
    char folder[PathSize] = "C:\\";
    // "C:\" has no folder name to take, so the tail already stored is appended to the data
    // directory.
    RedirectToDataDir(folder, PathSize, "D:\\DATA", tail, PathSize, '\\');
    EXPECT_STREQ(folder, "D:\\DATA\\GAME\\");
}

TEST(PathRules, RedirectionThatDoesNotFitKeepsTheFolder) {
    std::string dataDir(250, 'd');
    char tail[PathSize] = "";
    char folder[PathSize] = "/opt/game/";
    // The result would need 250 + 1 + 5 characters and a terminator, 257 bytes. The old folder
    // stays whole instead of receiving a cut path.
    RedirectToDataDir(folder, PathSize, dataDir.c_str(), tail, PathSize, '/');
    EXPECT_STREQ(folder, "/opt/game/");
}

TEST(PathRules, DataDirectoryFileInTheWindowsDirectory) {
    struct Case {
        const char* windowsDir;
        char sep;
        const char* path;
    } cases[] = {
        {"C:\\WINDOWS", '\\', "C:\\WINDOWS\\D.TXT"},
        {"C:\\", '\\', "C:\\D.TXT"},
        {"/home/u/.local/share/morivel", '/', "/home/u/.local/share/morivel/D.TXT"},
        {"/", '/', "/D.TXT"},
    };
    for (const Case& c : cases) {
        char out[PathSize];
        // A separator is added unless the directory already ends in one, as "C:\" and "/" do.
        EXPECT_TRUE(WindowsDirFile(out, PathSize, c.windowsDir, "D.TXT", c.sep));
        EXPECT_STREQ(out, c.path);
    }
    char small[8];
    // The full path takes 16 characters and a terminator; when it does not fit, the output is an
    // empty string rather than part of a path.
    EXPECT_FALSE(WindowsDirFile(small, sizeof small, "C:\\WINDOWS", "D.TXT", '\\'));
    EXPECT_STREQ(small, "");
}

TEST(PathRules, DataDirectoryLineLosesLineEndAndTrailingSeparator) {
    struct Case {
        const char* line;
        char sep;
        const char* dir;
    } cases[] = {
        {"D:\\DATA\\\n", '\\', "D:\\DATA"}, {"D:\\DATA", '\\', "D:\\DATA"},
        {"/srv/data/\n", '/', "/srv/data"}, {"/srv/data\r\n", '/', "/srv/data"},
        {"\n", '/', ""},
    };
    for (const Case& c : cases) {
        char line[PathSize];
        std::strcpy(line, c.line);
        // The line end has to go first, since the trailing separator is last only after that.
        // Redirection adds its own separator, so one left here would be doubled.
        TrimDataDirLine(line, c.sep);
        EXPECT_STREQ(line, c.dir);
    }
}

TEST(PathRules, DriveRoots) {
    char root[4];
    DriveRoot(root, 'D', '\\');
    EXPECT_STREQ(root, "D:\\");
    // With the POSIX separator there is a single root, and the drive letter has no effect.
    DriveRoot(root, 'D', '/');
    EXPECT_STREQ(root, "/");
}

// A fresh temporary folder, removed at the end.
class TempDir : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "paths-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const fs::path& file, const std::string& text) {
        std::ofstream(file, std::ios::binary) << text;
    }
    static std::string Read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The program's folder name, which the data directory receives as its subfolder.
    static std::string ExeFolderName() { return fs::canonical("/proc/self/exe").parent_path().filename(); }
    fs::path dir;
};

TEST_F(TempDir, ProgramDirIsTheProgramsFolderOrItsPlaceInTheDataDirectory) {
    std::string folder = fs::canonical("/proc/self/exe").parent_path().string() + "/";
    EXPECT_STREQ(ProgramDir(0), folder.c_str());
    // The result lives in the shared PathBuffer and the next call overwrites it, which is why the
    // expected paths are kept in separate strings.
    EXPECT_EQ(ProgramDir(0), PathBuffer);
    EXPECT_STREQ(ProgramDir(1), folder.c_str());  // no data directory yet
    std::strcpy(DataDir, dir.c_str());
    std::string redirected = dir.string() + "/" + ExeFolderName() + "/";
    EXPECT_STREQ(ProgramDir(1), redirected.c_str());
    EXPECT_EQ(std::string(PathTail), ExeFolderName() + "/");
    EXPECT_STREQ(ProgramDir(0), folder.c_str());
}

TEST_F(TempDir, ReadDataDirTakesTheFirstLine) {
    pf::Options options;
    // ReadDataDir looks for its file in this directory, so the platform has to be started with it
    // before the first read.
    options.windowsDir = dir.string();
    ASSERT_TRUE(pf::Start(options));
    Write(dir / "D.TXT", "/srv/game data/\nsecond line\n");
    EXPECT_EQ(ReadDataDir("D.TXT"), DataDir);
    EXPECT_STREQ(DataDir, "/srv/game data");

    Write(dir / "EMPTY.TXT", "");
    // An empty file still counts as read and returns DataDir; a missing one returns null. Both
    // leave DataDir empty.
    EXPECT_EQ(ReadDataDir("EMPTY.TXT"), DataDir);
    EXPECT_STREQ(DataDir, "");

    Write(dir / "LONG.TXT", std::string(400, 'x') + "\n");
    EXPECT_EQ(ReadDataDir("LONG.TXT"), DataDir);
    // An overlong line is cut to 255 characters and still accepted.
    EXPECT_EQ(std::strlen(DataDir), 255u);

    // The old value shows that a failed read clears DataDir instead of keeping the earlier
    // directory.
    std::strcpy(DataDir, "/old");
    EXPECT_EQ(ReadDataDir("MISSING.TXT"), nullptr);
    EXPECT_STREQ(DataDir, "");
}

// A data directory of any name, as this system writes it in the file (UTF-8)
// or as a Windows program did (Shift-JIS): the integer files land in it.
TEST_F(TempDir, DataDirectoryOfAnyName) {
    pf::Options options;
    options.windowsDir = dir.string();
    ASSERT_TRUE(pf::Start(options));
    // The library works in Shift-JIS. 日本 has a form there, so both spellings in the file lead to
    // the same bytes. In the first and last rows each UTF-8 byte becomes a pair instead: C3 turns
    // into F1 83 and A9 into F0 A9, and the name must turn back into the original bytes when a
    // file is opened.
    const struct {
        const char* folder;   // as the file system holds it
        const char* line;     // as the data-directory file holds it
        const char* library;  // as the library sees it
    } cases[] = {
        {"jos\xC3\xA9", "jos\xC3\xA9", "jos\xF1\x83\xF0\xA9"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC", "\x93\xFA\x96\x7B"},  // 日本 in UTF-8
        {"\xE6\x97\xA5\xE6\x9C\xAC", "\x93\xFA\x96\x7B", "\x93\xFA\x96\x7B"},            // in Shift-JIS
        {"\xF0\x9F\x8E\xAE", "\xF0\x9F\x8E\xAE", "\xF1\xB0\xF0\x9F\xF0\x8E\xF0\xAE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        fs::path data = dir / c.folder;
        // The subfolder has to exist beforehand, because WriteInt does not create missing folders.
        fs::create_directories(data / ExeFolderName());
        Write(dir / "D.TXT", (dir / c.line).string() + "/\n");
        ASSERT_EQ(ReadDataDir("D.TXT"), DataDir);
        EXPECT_EQ(std::string(DataDir), dir.string() + "/" + c.library);
        EXPECT_EQ(WriteInt("N.DAT", 7), 0);
        // Reading through the name on disk shows that the file went into this folder and not into
        // one named by the library's bytes.
        EXPECT_EQ(Read(data / ExeFolderName() / "N.DAT"), "7");
        EXPECT_EQ(ReadInt("N.DAT"), 7);
        // Two rows use the same folder on disk, so a file left from one could hide a failure in
        // the next.
        fs::remove_all(data);
    }
}

TEST_F(TempDir, IntegerFilesInTheDataDirectory) {
    std::strcpy(DataDir, dir.c_str());
    fs::path folder = dir / ExeFolderName();
    fs::create_directory(folder);
    EXPECT_EQ(WriteInt("SCORE.DAT", -25), 0);
    EXPECT_EQ(Read(folder / "SCORE.DAT"), "-25");
    EXPECT_EQ(ReadInt("SCORE.DAT"), -25);
    EXPECT_EQ(SaveInt("LEVEL.DAT", 2147483647), 0);
    EXPECT_EQ(LoadInt("LEVEL.DAT"), 2147483647);

    // Leading blanks are skipped, reading stops at the first character that is not part of the
    // number, text without digits gives 0, and values out of range are held at the int limits.
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"  42\n", 42}, {"17abc", 17}, {"abc", 0}, {"", 0},
                 {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}};
    for (const Case& c : cases) {
        Write(folder / "N.DAT", c.text);
        EXPECT_EQ(ReadInt("N.DAT"), c.value) << c.text;
    }
    // A missing file reads as 0, so the caller cannot tell it from a stored zero.
    EXPECT_EQ(ReadInt("MISSING.DAT"), 0);
}

// Integer and data-directory files as a Windows program names them; a FIFO,
// a folder or a device in their place is a file that cannot be opened, and
// nothing waits.
TEST_F(TempDir, IntegerAndDataDirectoryFilesByWindowsNames) {
    std::strcpy(DataDir, dir.c_str());
    fs::path folder = dir / ExeFolderName();
    fs::create_directories(folder / "Save");
    Write(folder / "Save" / "SCORE.DAT", "77");
    // Backslashes separate folders and case is ignored, so this name finds Save/SCORE.DAT.
    EXPECT_EQ(ReadInt("save\\score.dat"), 77);
    EXPECT_EQ(WriteInt("SAVE\\Score.Dat", 5), 0);
    // The write through a third spelling must reuse the existing file, not create another beside
    // it.
    EXPECT_EQ(Read(folder / "Save" / "SCORE.DAT"), "5");

    // A plain open of a FIFO for reading waits for a writer, and /dev/zero has no end; either
    // could hang a reader that does not check the file type.
    ASSERT_EQ(mkfifo((folder / "FIFO.DAT").c_str(), 0600), 0);
    fs::create_directory(folder / "DIR.DAT");
    fs::create_symlink("/dev/zero", folder / "ZERO.DAT");
    // If a call does wait, SIGALRM ends the process after 20 seconds; alarm(0) below cancels it.
    alarm(20);
    for (const char* name : {"FIFO.DAT", "DIR.DAT", "ZERO.DAT", "fifo.dat"}) {
        EXPECT_EQ(ReadInt(name), 0) << name;
        // WriteInt returns 0 here as it does on success, so the result does not tell whether
        // anything was written.
        EXPECT_EQ(WriteInt(name, 9), 0) << name;
    }
    pf::Options options;
    options.windowsDir = folder.string();
    ASSERT_TRUE(pf::Start(options));
    for (const char* name : {"FIFO.DAT", "DIR.DAT"}) {
        // Set again for each name, because the failed read before it has cleared DataDir.
        std::strcpy(DataDir, "/old");
        EXPECT_EQ(ReadDataDir(name), nullptr) << name;
        EXPECT_STREQ(DataDir, "");
    }
    alarm(0);
    // The writes must not have replaced the FIFO or the folder with an ordinary file.
    EXPECT_TRUE(fs::is_fifo(folder / "FIFO.DAT") && fs::is_directory(folder / "DIR.DAT"));
}

TEST_F(TempDir, IntegerFileThatCannotBeCreatedWritesNothing) {
    std::strcpy(DataDir, (dir / "absent").c_str());
    EXPECT_EQ(WriteInt("SCORE.DAT", 5), 0);
    // The parent folder is missing, so creating the file fails, and the folder must not appear as
    // a side effect.
    EXPECT_TRUE(fs::is_empty(dir));
    // A name of 300 characters is longer than the 255 bytes that common file systems allow.
    std::string longName(300, 'n');
    EXPECT_EQ(WriteInt(longName.c_str(), 5), 0);
    EXPECT_EQ(ReadInt(longName.c_str()), 0);
}

// Noon UTC, so the local date is the same in every usual time zone.
void StartAt(std::int64_t epoch) {
    pf::Options options;
    options.virtualClock = true;
    options.epochSet = true;
    options.epoch = epoch;
    ASSERT_TRUE(pf::Start(options));
}

TEST(Dates, WeekdayNames) {
    setenv("TZ", "UTC", 1);
    // tzset makes the C library take up the new TZ value; the hour checked at the end depends on
    // UTC.
    tzset();
    struct Case {
        std::int64_t epoch;
        int year, month, day;
        const char* weekday;
    } cases[] = {
        {1704628800, 2024, 1, 7, "日"},   // Sunday 2024-01-07 12:00
        {1705147200, 2024, 1, 13, "土"},  // Saturday
        {902577600, 1998, 8, 8, "土"},
        {902664000, 1998, 8, 9, "日"},
        {902836800, 1998, 8, 11, "火"},
    };
    for (const Case& c : cases) {
        StartAt(c.epoch);
        int year = 0, month = 0, day = 0;
        // Room for one two-byte Shift-JIS character and its terminator.
        char weekday[3] = "xx";
        GetDate(&year, &month, &day, weekday);
        EXPECT_EQ(year, c.year);
        EXPECT_EQ(month, c.month);
        EXPECT_EQ(day, c.day);
        EXPECT_STREQ(weekday, c.weekday);
    }
    // 3723 seconds are 1 h 2 min 3 s, so noon becomes 13:02:03.
    StartAt(1704628800 + 3723);
    int hour, minute, second;
    GetTime(&hour, &minute, &second);
    EXPECT_EQ(hour, 13);
    EXPECT_EQ(minute, 2);
    EXPECT_EQ(second, 3);
}

TEST(SystemQueries, DiskFreeMemoryAndCommandLine) {
    DWORD spc = 0, bps = 0, free = 0, total = 0;
    ASSERT_TRUE(GetDiskFreeSpace("/", &spc, &bps, &free, &total));
    // Other processes write meanwhile: compare the 32-bit products within 64 MiB.
    DWORD expected = spc * bps * free, actual = DWORD(DiskFree('C'));
    DWORD apart = std::min(DWORD(actual - expected), DWORD(expected - actual));
    EXPECT_LT(apart, 64u << 20) << actual << " vs " << expected;
    EXPECT_GT(FreeMemory(), 0);
    std::strcpy(Program.CommandLine, "/s");
    EXPECT_STREQ(GetCommandLine(), "/s");
}
