// The player's name from the save file: the blank cut and the failure paths.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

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
    options.windowsDir = "/tmp/" + std::string(300, 'x');
    ASSERT_TRUE(pf::Start(options));
    EXPECT_FALSE(ReadSaveFile());
    EXPECT_STREQ(PlayerName, "MORIVEL   ");
    pf::Shutdown();
}
