// The library's file names as the file system holds them: bytes Shift-JIS has
// no character for, backslashes, letter case, and files that are not regular.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/run.h"
#include "platform/system.h"
#include "platform/testing.h"

namespace fs = std::filesystem;

namespace {

class FileNames : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = testing::TempDir() + "names-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        alarm(20);  // an open that waits ends the test instead of hanging it
    }
    void TearDown() override {
        alarm(0);
        fs::remove_all(dir_);
    }
    static void Write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // The text of the library file named by the Shift-JIS name, or "(none)".
    static std::string Read(const std::string& sjis) {
        std::FILE* f = pf::OpenStream(sjis.c_str(), "rb");
        if (!f) return "(none)";
        char buffer[64];
        std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
        std::fclose(f);
        return std::string(buffer, n);
    }
    std::string Sjis(const std::string& relative) const {
        return pf::Utf8ToSjis((dir_.string() + "/" + relative).c_str());
    }
    fs::path dir_;
};

TEST_F(FileNames, EveryNameTheFileSystemHoldsComesBack) {
    const char* names[] = {
        "jos\xC3\xA9",                     // é: UTF-8 that Shift-JIS lacks
        "\xF0\x9F\x8E\xAE",                // an emoji
        "\xE9t\xE9",                       // Latin-1 bytes, not UTF-8
        "\xE6\x97\xA5\xE6\x9C\xAC",        // 日本: Shift-JIS has it
        "\xE8\xA1\xA8",                    // 表: its second Shift-JIS byte is a backslash
        "\xC2\xA5",                        // ¥: Shift-JIS would make it a backslash
        "\xE3\x80\x9C",                    // 〜: comes back from Shift-JIS as ～
        "\xEE\x80\xBF",                    // a private-use character where the escapes live
        "a?b",
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        Write(dir_ / name / "f.txt", name);
        EXPECT_EQ(Read(Sjis(std::string(name) + "/f.txt")), name);
        EXPECT_EQ(pf::SjisToFileSystem(Sjis(name).c_str()), dir_.string() + "/" + name);
        // As the Windows directory: the platform hands out the same form.
        pf::Options options;
        options.windowsDir = (dir_ / name).string();
        ASSERT_TRUE(pf::Start(options));
        char windowsDir[256];
        GetWindowsDirectory(windowsDir, sizeof windowsDir);
        EXPECT_EQ(Read(std::string(windowsDir) + "/f.txt"), name);
        pf::Shutdown();
    }
    // The library sees Shift-JIS where it has the characters.
    EXPECT_EQ(pf::Utf8ToSjis("\xE6\x97\xA5\xE6\x9C\xAC"), "\x93\xFA\x96\x7B");
    EXPECT_EQ(pf::SjisToUtf8(pf::Utf8ToSjis("jos\xC3\xA9").c_str()), "jos??");
}

TEST_F(FileNames, BackslashesAndLetterCaseAsOnWindows) {
    const struct {
        const char* onDisk;  // UTF-8, under the folder
        const char* asked;   // Shift-JIS, under the folder
    } cases[] = {
        {"gfx/pic.bmp", "gfx\\pic.bmp"},
        {"UPPER.BMP", "upper.bmp"},
        {"Gfx/Sub/Pic.Bmp", "gFX\\sub/PIC.bmp"},
        {"\xE8\xA1\xA8/x.bmp", "\x95\x5C\\x.bmp"},                // 表\x.bmp
        {"\xE8\xA1\xA8x.bmp", "\x95\x5Cx.bmp"},                   // 表x.bmp: no separator inside 表
        {"\xC3\x89T\xC3\x89.TXT", "\xF1\x83\xF0\xA9t\xF1\x83\xF0\xA9.txt"},  // ÉTÉ.TXT for été.txt
        {"\xEF\xBC\xA2\xEF\xBC\xA7\xEF\xBC\xAD.MID", "\x82\x82\x82\x87\x82\x8D.mid"},  // ＢＧＭ for ｂｇｍ
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.onDisk);
        Write(dir_ / c.onDisk, c.onDisk);
        EXPECT_EQ(Read(pf::Utf8ToSjis(dir_.c_str()) + "/" + c.asked), c.onDisk);
    }
    // An exact match wins over one that differs in case; a missing name stays missing.
    Write(dir_ / "a.txt", "lower");
    Write(dir_ / "A.TXT", "upper");
    EXPECT_EQ(Read(Sjis("a.txt")), "lower");
    EXPECT_EQ(Read(Sjis("A.TXT")), "upper");
    EXPECT_EQ(Read(Sjis("A.txt")), "upper");  // the first in byte order of those that match
    EXPECT_EQ(Read(Sjis("gfx\\missing.bmp")), "(none)");
    // Writing reaches the file of another case, as Windows would, and creates
    // new files with the name as given, in the folder of any case.
    std::FILE* f = pf::OpenStream(Sjis("upper.bmp").c_str(), "wt");
    ASSERT_NE(f, nullptr);
    std::fputs("new", f);
    std::fclose(f);
    EXPECT_EQ(Read(Sjis("UPPER.BMP")), "new");
    f = pf::OpenStream(Sjis("GFX\\SUB\\New.dat").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(fs::exists(dir_ / "Gfx/Sub/New.dat"));
}

TEST_F(FileNames, OnlyRegularFilesOpenAndNothingWaits) {
    ASSERT_EQ(mkfifo((dir_ / "fifo").c_str(), 0600), 0);
    fs::create_directory(dir_ / "folder");
    fs::create_symlink("/dev/zero", dir_ / "zero");
    fs::create_symlink(dir_ / "fifo", dir_ / "to-fifo");
    fs::create_symlink(dir_ / "nowhere", dir_ / "dangling");
    int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s/socket", dir_.c_str());
    ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    Write(dir_ / "FOLDER2/x", "");
    for (const char* name : {"fifo", "folder", "zero", "to-fifo", "dangling", "socket", "folder2"}) {
        for (const char* mode : {"rb", "rt", "r+", "wb", "wt", "a"}) {
            if (std::string(name) == "dangling" && mode[0] != 'r') continue;  // writing makes the file
            std::FILE* f = pf::OpenStream(Sjis(name).c_str(), mode);
            EXPECT_EQ(f, nullptr) << name << " with " << mode;
            if (f) std::fclose(f);
        }
    }
    close(s);
}

}  // namespace
