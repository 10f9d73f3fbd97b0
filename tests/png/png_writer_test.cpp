// WriteFramePng: frames of each depth written, read back with libpng, compared.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/outputs/png_writer.h"

namespace {

using Rgb = std::array<int, 3>;

// Holds the pixels as rows of three bytes each with no padding, so in a picture 3 wide pixel (1,
// 1) starts at byte (1 * 3 + 1) * 3 = 12. At does not check its coordinates.
struct ReadBack {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    Rgb At(int x, int y) const {
        const std::uint8_t* p = &rgb[(std::size_t(y) * width + x) * 3];
        return {p[0], p[1], p[2]};
    }
};

bool ReadPng(const std::string& path, ReadBack& out) {
    png_image image;
    // libpng's simplified interface requires a zeroed structure with the version set before
    // reading begins.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // The file itself must be 8-bit RGB without alpha or palette.
    bool plainRgb = image.format == PNG_FORMAT_RGB;
    // From here libpng converts whatever it finds to RGB, so a file with alpha or a palette would
    // also read well. The file's own format therefore has to be compared before this line
    // overwrites it.
    image.format = PNG_FORMAT_RGB;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means tightly packed rows, which is the layout At relies on.
    bool ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr);
    return ok && plainRgb;
}

std::string TempPath(const char* name) {
    return testing::TempDir() + "frame_" + std::to_string(getpid()) + "_" + name + ".png";
}

// The view points into the vector, which must outlive it. The pitch is in bytes, whatever the
// element type.
template <typename T>
pf::FrameView View(const std::vector<T>& pixels, int width, int height, int bpp, DWORD r,
                   DWORD g, DWORD b, long pitch) {
    return pf::FrameView{pixels.data(), width, height, pitch, bpp, r, g, b};
}

TEST(WriteFramePng, Rgb565FieldsWidenByBitReplication) {
    // 3 x 2 with a padded pitch of 4 pixels; the padding must not show.
    std::vector<std::uint16_t> px = {0xFFFF, 0xF800, 0x07E0, 0x1234,  //
                                     0x001F, 0x0841, 0x8410, 0x5678};
    std::string path = TempPath("565");
    std::string error;
    // The pitch of 8 bytes is four 16-bit pixels, one more than the width. A writer that ignored
    // it would put 0x1234 at the start of the second row.
    ASSERT_TRUE(WriteFramePng(path, View(px, 3, 2, 16, 0xF800, 0x07E0, 0x001F, 8), &error))
        << error;
    ReadBack got;
    ASSERT_TRUE(ReadPng(path, got));
    ASSERT_EQ(got.width, 3);
    ASSERT_EQ(got.height, 2);
    EXPECT_EQ(got.At(0, 0), (Rgb{255, 255, 255}));
    EXPECT_EQ(got.At(1, 0), (Rgb{255, 0, 0}));
    EXPECT_EQ(got.At(2, 0), (Rgb{0, 255, 0}));
    EXPECT_EQ(got.At(0, 1), (Rgb{0, 0, 255}));
    // 5-bit 1 -> 8, 6-bit 2 -> 8; 5-bit 16 -> 132, 6-bit 32 -> 130.
    EXPECT_EQ(got.At(1, 1), (Rgb{8, 8, 8}));
    // A field is shifted to the top of the byte and its own high bits fill the gap: 16 gives 16 <<
    // 3 | 16 >> 2 = 132, and 32 gives 32 << 2 | 32 >> 4 = 130.
    EXPECT_EQ(got.At(2, 1), (Rgb{132, 130, 132}));
    unlink(path.c_str());
}

TEST(WriteFramePng, Rgb555AndThirtyTwoAndTwentyFourBits) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;  // one row of two pixels
        int bpp;
        DWORD r, g, b;
        Rgb first, second;
    };
    // Bytes are in memory order, lowest first: 0x10, 0x42 is 0x4210, where each 5-bit field is 16
    // and widens to 132. In the 32-bit row the fourth byte of a pixel lies outside the masks and
    // must not matter.
    const Case cases[] = {
        {"555", {0xFF, 0x7F, 0x10, 0x42}, 16, 0x7C00, 0x03E0, 0x001F, {255, 255, 255},
         {132, 132, 132}},
        {"8888", {0x56, 0x34, 0x12, 0xFF, 0x01, 0x02, 0x03, 0x00}, 32, 0xFF0000, 0xFF00, 0xFF,
         {0x12, 0x34, 0x56}, {3, 2, 1}},
        {"888", {0x56, 0x34, 0x12, 0xFF, 0x00, 0x80, 0, 0}, 24, 0xFF0000, 0xFF00, 0xFF,
         {0x12, 0x34, 0x56}, {0x80, 0x00, 0xFF}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = TempPath(c.name);
        // The whole vector is one row. For 24 bits that is 8 bytes with 6 in use, so the row
        // carries two bytes of padding.
        long pitch = long(c.bytes.size());
        // The error pointer is optional.
        ASSERT_TRUE(WriteFramePng(path, View(c.bytes, 2, 1, c.bpp, c.r, c.g, c.b, pitch), nullptr));
        ReadBack got;
        ASSERT_TRUE(ReadPng(path, got));
        EXPECT_EQ(got.At(0, 0), c.first);
        EXPECT_EQ(got.At(1, 0), c.second);
        unlink(path.c_str());
    }
}

TEST(WriteFramePng, BadFramesAndPathsFailWithAReason) {
    std::vector<std::uint16_t> px(4, 0xFFFF);
    // Two 16-bit pixels need a pitch of 4, so the third frame is one pixel short in each row. The
    // last frame has good sizes but no pixels.
    const pf::FrameView bad[] = {
        View(px, 0, 2, 16, 0xF800, 0x07E0, 0x001F, 4),   // no width
        View(px, 2, 2, 8, 0xE0, 0x1C, 0x03, 4),          // unsupported depth
        View(px, 2, 2, 16, 0xF800, 0x07E0, 0x001F, 2),   // pitch too small
        pf::FrameView{nullptr, 2, 2, 4, 16, 0xF800, 0x07E0, 0x001F},
    };
    for (const pf::FrameView& frame : bad) {
        // A new string for each frame, so a reason left by the one before can't pass for this
        // one's.
        std::string error;
        EXPECT_FALSE(WriteFramePng(TempPath("bad"), frame, &error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    // The frame itself is good here, so only opening the path can fail, and the reason must name
    // that path.
    EXPECT_FALSE(WriteFramePng("/nonexistent-dir/frame.png",
                               View(px, 2, 2, 16, 0xF800, 0x07E0, 0x001F, 4), &error));
    EXPECT_NE(error.find("/nonexistent-dir/frame.png"), std::string::npos) << error;
}

}  // namespace
