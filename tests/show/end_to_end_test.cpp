// The built program in saver mode on the headless backend: it records its
// frames, and the name stands in its line in some of them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/bmp/bmp_builder.h"
#include "tests/support/png_file.h"

namespace fs = std::filesystem;

namespace {

struct Frame : RgbImage {
    bool Lit(int x, int y) const {
        const unsigned char* p = &rgb[(std::size_t(y) * width + x) * 3];
        return p[0] + p[1] + p[2] > 0;
    }
    int LitIn(int left, int top, int right, int bottom) const {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) n += Lit(x, y);
        return n;
    }
};

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("morivel-e2e-" + std::to_string(::getpid()));
        fs::create_directories(root_ / "frames");
        fs::create_directories(root_ / "windows");
    }
    void TearDown() override { fs::remove_all(root_); }
    int Run(int frames, const std::string& more = "") {
        const char* other = std::getenv("MORIVEL_DIGEST_EXE");
        const std::string command = std::string(other && *other ? other : MORIVEL_EXE) + more +
                                    " --video=headless --tick=20 --frames=" + std::to_string(frames) +
                                    " --record=" + (root_ / "frames").string() +
                                    " --windows-dir=" + (root_ / "windows").string() + " /s";
        return std::system(command.c_str());
    }
    static void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr) << path;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    Frame FrameNumber(int n) {
        char name[16];
        std::snprintf(name, sizeof name, "%06d.png", n);
        Frame f;
        EXPECT_TRUE(ReadPng(root_ / "frames" / name, f)) << name;
        return f;
    }
    // The first frame in which the band [left, right) x [210, 270) is lit and
    // the rest of the screen holds no more than the sparkles; 0 if none.
    int FrameWithLine(int frames, int left, int right) {
        for (int n = 1; n <= frames; ++n) {
            const Frame f = FrameNumber(n);
            if (f.width != 640) return 0;
            const int band = f.LitIn(left, 210, right, 270);
            const int all = f.LitIn(0, 0, 640, 480);
            if (band > 2500 && all - band <= 5 * 30) return n;
        }
        return 0;
    }
    fs::path root_;
};

}  // namespace

TEST_F(EndToEnd, SaverRecordsTheShowWithTheDefaultName) {
    ASSERT_EQ(Run(700), 0);
    int count = 0;
    for (const auto& entry : fs::directory_iterator(root_ / "frames")) count += entry.is_regular_file();
    EXPECT_EQ(count, 700);
    const Frame early = FrameNumber(60);  // scrolling in at full brightness
    EXPECT_GT(early.LitIn(0, 210, 640, 270), 1000);
    EXPECT_GT(FrameWithLine(700, 110, 530), 0);
}

TEST_F(EndToEnd, NameFromTheSaveFile) {
    std::string bytes(1136, '\0');
    bytes.replace(16, 10, "TARO      ");
    std::FILE* f = std::fopen((root_ / "windows" / "MORIVEL.dat").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    ASSERT_EQ(Run(450), 0);
    const int n = FrameWithLine(450, 200, 440);
    ASSERT_GT(n, 0);
    EXPECT_LE(FrameNumber(n).LitIn(110, 210, 200, 270), 20);  // nothing where MORIVEL would start
}

// The frames are those of the build the digests were made with, pixel for
// pixel, across lost surfaces. To make them anew from another build, run this
// test with MORIVEL_DIGEST_EXE set to that build's program and take the
// digests it prints.
TEST_F(EndToEnd, FramesMatchTheRecordedDigests) {
    ASSERT_EQ(Run(900, " --epoch=1000000 --lose-surfaces=5,300,301"), 0);
    const std::uint64_t expected[] = {
        0xc21c7161b02780bcull, 0x3eac592b4742bbf8ull, 0x798e995c4ab31e82ull,
        0xb73871abfcfbf0a4ull, 0x0a021a7afc465a83ull, 0x6321d47c87cfcee7ull,
        0x10bcd2bb60c60627ull, 0x5cc6885ece672152ull, 0x1195b9528be35ceeull,
    };
    std::uint64_t h = 1469598103934665603ull;
    std::vector<std::uint64_t> got;
    for (int n = 1; n <= 900; ++n) {
        const Frame f = FrameNumber(n);
        for (unsigned char c : f.rgb) h = (h ^ c) * 1099511628211ull;
        if (n % 100 == 0) got.push_back(h);
    }
    std::string text;
    for (std::uint64_t d : got) text += "0x" + [&] {
        char b[20];
        std::snprintf(b, sizeof b, "%016llx", (unsigned long long)d);
        return std::string(b);
    }() + "ull, ";
    ASSERT_EQ(got.size(), std::size(expected));
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(got[i], expected[i]) << "frames up to " << (i + 1) * 100 << "; digests: " << text;
}

// A program in a folder whose name Shift-JIS cannot hold, and a home folder of
// that name: the picture file next to the program and the save file in the
// home folder are both found. Here BITMAP1 is a white sheet, so every letter
// is a white 60 x 60 block; the save file names TARO.
TEST_F(EndToEnd, FoldersOfAnyNameHoldTheProgramThePicturesAndTheSaveFile) {
    const char* folders[] = {"jos\xC3\xA9", "\xF0\x9F\x8E\xAE", "\xE9t\xE9", "\xE6\x97\xA5\xE6\x9C\xAC",
                             "\xC2\xA5\xE3\x80\x9C"};
    for (const char* name : folders) {
        SCOPED_TRACE(name);
        const fs::path home = root_ / name;
        fs::remove_all(root_ / "frames");
        fs::create_directories(home / ".local/share/morivel");
        fs::copy_file(MORIVEL_EXE, home / "morivel", fs::copy_options::overwrite_existing);
        // The program goes with the modules it loads, which it finds beside itself.
        for (const char* module : {"el-png.so", "el-pango.so"})
            fs::copy_file(fs::path(MORIVEL_EXE).parent_path() / module, home / module,
                          fs::copy_options::overwrite_existing);
        bmptest::Dib sheet;
        sheet.width = 360;
        sheet.height = 300;
        sheet.bits = 24;
        sheet.pixels = bmptest::PackRows(24, bmptest::Grid(300, std::vector<std::uint32_t>(360, 0xFFFFFF)), false);
        WriteBytes(home / "BITMAP1", bmptest::Build(sheet));
        std::string save(1136, '\0');
        save.replace(16, 10, "TARO      ");
        WriteBytes(home / ".local/share/morivel/MORIVEL.dat", {save.begin(), save.end()});

        const std::string command = "cd / && env -u XDG_DATA_HOME HOME='" + home.string() + "' '" +
                                    (home / "morivel").string() +
                                    "' --video=headless --tick=20 --frames=100 --record=" +
                                    (root_ / "frames").string() + " /s";
        ASSERT_EQ(std::system(command.c_str()), 0);
        // The name scrolls in from x = 700: at frame 100 TARO covers about 345..585.
        const Frame f = FrameNumber(100);
        EXPECT_GT(f.LitIn(350, 210, 580, 270), 230 * 60 * 95 / 100) << "white blocks from the folder's BITMAP1";
        EXPECT_LT(f.LitIn(595, 210, 640, 270), 50) << "four letters from the save file, not MORIVEL";
    }
}
