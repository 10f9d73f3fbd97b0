// The player's name from the save file: the blank cut and the failure paths.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "el/system/paths.h"
#include "platform/run.h"
#include "platform/system.h"
#include "show/save_file.h"
#include "show_fixture.h"

TEST(BlankCut, Table) {
    const struct {
        const char* bytes;  // the ten name bytes
        const char* name;
    } cases[] = {
        {"TARO      ", "TARO"},
        {"ABCDEFGHIJ", "ABCDEFGHIJ"},
        {"AB CDEFGHI", "AB"},
        {"          ", " "},
        {"MORIVEL   ", "MORIVEL"},
        {"A B       ", "A B"},
    };
    for (const auto& c : cases) {
        char name[11] = {};
        std::memcpy(name, c.bytes, 10);
        CutTrailingBlanks(name);
        EXPECT_STREQ(name, c.name) << '"' << c.bytes << '"';
    }
}

using SaveFileTest = showtest::ShowTest;

TEST_F(SaveFileTest, NoFileKeepsTheName) {
    EXPECT_FALSE(ReadSaveFile());
    EXPECT_STREQ(PlayerName, "MORIVEL   ");
}

TEST_F(SaveFileTest, NameFromAWholeFile) {
    WriteSaveFile("TARO      ");
    EXPECT_TRUE(ReadSaveFile());
    CutTrailingBlanks(PlayerName);
    EXPECT_STREQ(PlayerName, "TARO");
}

TEST_F(SaveFileTest, ShortFilesEndTheNameEarly) {
    WriteSaveFile("ABCDEFGHIJ", 20);  // bytes 16..19 only
    EXPECT_TRUE(ReadSaveFile());
    CutTrailingBlanks(PlayerName);
    EXPECT_STREQ(PlayerName, "ABCD");
    WriteSaveFile("", 10);  // no name bytes at all
    EXPECT_TRUE(ReadSaveFile());
    EXPECT_STREQ(PlayerName, "");
}

TEST_F(SaveFileTest, LongerFileReadsOnlyTheSaveSize) {
    WriteSaveFile("LONGFILE  ", 5000);
    EXPECT_TRUE(ReadSaveFile());
    CutTrailingBlanks(PlayerName);
    EXPECT_STREQ(PlayerName, "LONGFILE");
    EXPECT_EQ(PlayerName[10], 0);
}

// What stands where the save file is expected but is no file: the name stays
// MORIVEL and nothing waits. A file whose name differs in letter case is the
// save file, as on Windows.
TEST_F(SaveFileTest, OnlyARegularFileIsTheSaveFile) {
    const std::string path = windowsDir_ + "/MORIVEL.dat";
    const struct {
        const char* kind;
        std::function<int()> make;
    } kinds[] = {
        {"FIFO", [&] { return mkfifo(path.c_str(), 0600); }},
        {"folder", [&] { return mkdir(path.c_str(), 0700); }},
        {"link to /dev/zero", [&] { return symlink("/dev/zero", path.c_str()); }},
    };
    alarm(20);
    for (const auto& k : kinds) {
        ASSERT_EQ(k.make(), 0) << k.kind;
        EXPECT_FALSE(ReadSaveFile()) << k.kind;
        EXPECT_STREQ(PlayerName, "MORIVEL   ") << k.kind;
        std::remove(path.c_str());
    }
    alarm(0);
    const std::string other = windowsDir_ + "/morivel.DAT";
    WriteSaveFile("HANAKO    ");
    std::rename(path.c_str(), other.c_str());
    EXPECT_TRUE(ReadSaveFile());
    EXPECT_STREQ(PlayerName, "HANAKO    ");
    std::remove(other.c_str());
}

// A Windows directory too long for the 260-byte path: treated as no file.
TEST(SaveFilePath, TooLongForThePathBuffer) {
    pf::Options options;
    options.windowsDir = "/nonexistent/" + std::string(300, 'x');
    ASSERT_TRUE(pf::Start(options));
    EXPECT_FALSE(ReadSaveFile());
    EXPECT_STREQ(PlayerName, "MORIVEL   ");
    pf::Shutdown();
}

// A user the password database does not know, without HOME: no data folder
// (told once), so no save file or data-directory file is read from anywhere,
// the current folder included.
TEST(SaveFileDeathTest, WithoutAnyHomeNothingIsRead) {
    if (getuid() != 0) GTEST_SKIP() << "needs root to take a user id of no one";
    std::string dir = testing::TempDir() + "planted-XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    chmod(dir.c_str(), 0755);
    chmod(testing::TempDir().c_str(), 0755);
    for (const char* name : {"/MORIVEL.dat", "/D.TXT"}) {
        std::FILE* f = std::fopen((std::string(dir) + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("/srv/planted/\n", f);
        std::fclose(f);
    }
    EXPECT_EXIT(
        {
            unsetenv("XDG_DATA_HOME");
            unsetenv("HOME");
            uid_t nobody = 60000;
            while (getpwuid(nobody)) ++nobody;
            if (chdir(dir.c_str()) != 0 || setuid(nobody) != 0) std::_Exit(2);
            pf::Start(pf::Options{});
            char buffer[64] = "x";
            bool none = GetWindowsDirectory(buffer, sizeof buffer) == 0 && buffer[0] == '\0';
            none = none && !ReadSaveFile() && elSystem::ReadDataDir("D.TXT") == nullptr;
            std::fflush(stderr);
            std::_Exit(none ? 0 : 1);
        },
        testing::ExitedWithCode(0),
        "^" + std::string(pf::ProgramName()) +
            ": no home folder \\(HOME unset, none in the password database\\); running without a "
            "data folder\n$");
    std::filesystem::remove_all(dir);
}
