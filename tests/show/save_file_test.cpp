// The player's name from the save file: the blank cut and the failure paths.
#include <cstring>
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

// A Windows directory too long for the 260-byte path: treated as no file.
TEST(SaveFilePath, TooLongForThePathBuffer) {
    pf::Options options;
    options.windowsDir = "/tmp/" + std::string(300, 'x');
    ASSERT_TRUE(pf::Start(options));
    EXPECT_FALSE(ReadSaveFile());
    EXPECT_STREQ(PlayerName, "MORIVEL   ");
    pf::Shutdown();
}
