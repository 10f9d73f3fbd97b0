// DecodeBmp: every depth and compression pixel by pixel, and damaged input.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/draw/bmp.h"
#include "tests/bmp/bmp_builder.h"

using namespace bmptest;

namespace {

// Uses EXPECT because a fatal gtest assertion cannot stand in a function that returns a value; a
// refused file is reported and the test goes on.
pf::DecodedBitmap Decode(const Bytes& file) {
    pf::DecodedBitmap out;
    EXPECT_TRUE(pf::DecodeBmp(file.data(), file.size(), out));
    return out;
}

// The sizes are fatal checks, since the loop indexes both pictures by them. Decoded pixels are
// expected top row first whatever order the file used, and want needs at least one row.
void ExpectPixels(const pf::DecodedBitmap& got, const Grid& want) {
    ASSERT_EQ(got.height, int(want.size()));
    ASSERT_EQ(got.width, int(want[0].size()));
    ASSERT_EQ(got.pixels.size(), want.size() * want[0].size());
    for (int y = 0; y < got.height; ++y)
        for (int x = 0; x < got.width; ++x)
            EXPECT_EQ(got.pixels[y * got.width + x], want[y][x]) << "at " << x << "," << y;
}

// Turns palette indices into the expected colours; an index past the table becomes 0, which is
// black.
Grid ToColors(const Grid& indices, const std::vector<std::uint32_t>& palette) {
    Grid out = indices;
    for (auto& row : out)
        for (auto& v : row) v = v < palette.size() ? palette[v] : 0;
    return out;
}

// A plain indexed picture with a full palette of 2^bits entries, so colorsUsed can stay 0. Tests
// change single fields of the result before building it.
Dib Indexed(int bits, const Grid& indices, bool topDown) {
    Dib d;
    d.width = int(indices[0].size());
    d.height = topDown ? -int(indices.size()) : int(indices.size());
    d.bits = std::uint16_t(bits);
    d.palette = MakePalette(1 << bits);
    d.pixels = PackRows(bits, indices, topDown);
    return d;
}

struct IndexedCase {
    int bits;
    bool topDown;
    std::uint32_t headerSize;
    bool fileHeader;
};

class IndexedDecode : public testing::TestWithParam<IndexedCase> {};

// Checks bit count, palette and pixels for each depth, row order and header kind. Seven pixels
// take 1 byte plus 3 of padding at 1 bit, exactly 4 bytes at 4 bits, and 7 plus 1 at 8 bits.
TEST_P(IndexedDecode, EveryPixelThroughThePalette) {
    IndexedCase c = GetParam();
    std::uint32_t top = (1u << c.bits) - 1;
    // Odd widths exercise the row padding and partly used bytes.
    Grid indices = {{0, 1, top, 1, 0, top, 1},
                    {top, 0, 0, 1, top, 1, 0},
                    {1, top, 1, 0, 0, 0, top}};
    // Adds indices that 1 bit cannot hold: 5, and 13 or 253 depending on the depth.
    if (c.bits >= 4) indices[1][2] = 5, indices[2][3] = top - 2;
    Dib d = Indexed(c.bits, indices, c.topDown);
    d.headerSize = c.headerSize;
    d.fileHeader = c.fileHeader;
    pf::DecodedBitmap got = Decode(Build(d));
    EXPECT_EQ(got.bitCount, c.bits);
    EXPECT_EQ(got.palette, d.palette);
    ExpectPixels(got, ToColors(indices, d.palette));
}

// The 12-byte header appears bottom-up only, because its 16-bit height field has no room for a
// sign.
INSTANTIATE_TEST_SUITE_P(Depths, IndexedDecode,
                         testing::Values(IndexedCase{1, false, 40, true},
                                         IndexedCase{4, false, 40, true},
                                         IndexedCase{8, false, 40, true},
                                         IndexedCase{1, true, 40, true},
                                         IndexedCase{4, true, 40, false},
                                         IndexedCase{8, true, 40, false},
                                         IndexedCase{8, false, 12, true},
                                         IndexedCase{4, false, 12, false},
                                         IndexedCase{8, false, 108, true},
                                         IndexedCase{8, true, 124, false}),
                         [](const testing::TestParamInfo<IndexedCase>& info) {
                             // gtest wants unique names made of letters and digits, so every field
                             // goes into the name, as in 8BitTopDownHeader124WithoutFileHeader.
                             const IndexedCase& c = info.param;
                             return std::to_string(c.bits) + "Bit" +
                                    (c.topDown ? "TopDown" : "BottomUp") + "Header" +
                                    std::to_string(c.headerSize) +
                                    (c.fileHeader ? "" : "WithoutFileHeader");
                         });

// One format without a palette: stored holds the raw values that go into the file, want the
// colours that must come out. The masks are in the order red, green, blue and stay zero where the
// format is fixed.
struct DirectCase {
    const char* name;
    int bits;
    std::uint32_t compression;
    std::array<std::uint32_t, 3> masks;
    std::uint32_t headerSize;
    Grid stored;  // raw pixel values, top row first
    Grid want;    // 0x00RRGGBB
};

class DirectDecode : public testing::TestWithParam<DirectCase> {};

TEST_P(DirectDecode, FieldsWidenedToEightBits) {
    const DirectCase& c = GetParam();
    // The same rows are stored in both orders and must decode to the same picture.
    for (bool topDown : {false, true}) {
        Dib d;
        d.width = int(c.stored[0].size());
        d.height = topDown ? -int(c.stored.size()) : int(c.stored.size());
        d.bits = std::uint16_t(c.bits);
        d.compression = c.compression;
        d.masks = c.masks;
        d.headerSize = c.headerSize;
        d.pixels = PackRows(c.bits, c.stored, topDown);
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        ExpectPixels(Decode(Build(d)), c.want);
    }
}

// Narrow fields widen by repeating their top bits, so full scale reaches 255. In 5:6:5, 0x0821
// holds 1 in each field: red and blue become 8 and the 6-bit green 4, giving 0x080408. In 4:4:4,
// 0x1230 gives 0x112233.
INSTANTIATE_TEST_SUITE_P(
    Formats, DirectDecode,
    testing::Values(
        // 16-bit BI_RGB is 5:5:5; 5-bit v widens to (v << 3) | (v >> 2).
        DirectCase{"Rgb555", 16, 0, {}, 40,
                   {{0x7FFF, 0x7C00, 0x03E0}, {0x001F, 0x0421, 0x4210}},
                   {{0xFFFFFF, 0xFF0000, 0x00FF00}, {0x0000FF, 0x080808, 0x848484}}},
        DirectCase{"Bitfields565", 16, 3, {0xF800, 0x07E0, 0x001F}, 40,
                   {{0xFFFF, 0x0821, 0x8410}, {0xF800, 0x07E0, 0x001F}},
                   {{0xFFFFFF, 0x080408, 0x848284}, {0xFF0000, 0x00FF00, 0x0000FF}}},
        // Masks in a V4 header, odd field widths: 4:4:4 in the top bits.
        DirectCase{"Bitfields444InV4", 16, 3, {0xF000, 0x0F00, 0x00F0}, 108,
                   {{0xF00F, 0x1230}},
                   {{0xFF0000, 0x112233}}},
        DirectCase{"Rgb24", 24, 0, {}, 40,
                   {{0x123456, 0xFFFFFF, 0x000000}, {0xABCDEF, 0x010203, 0x80FF00}},
                   {{0x123456, 0xFFFFFF, 0x000000}, {0xABCDEF, 0x010203, 0x80FF00}}},
        DirectCase{"Rgb32IgnoresTopByte", 32, 0, {}, 40,
                   {{0xFF123456, 0x00ABCDEF}},
                   {{0x123456, 0xABCDEF}}},
        // Blue in the high byte, red in the low byte.
        DirectCase{"Bitfields32Swapped", 32, 3, {0x000000FF, 0x0000FF00, 0x00FF0000}, 40,
                   {{0x00563412, 0xFF000001}},
                   {{0x123456, 0x010000}}},
        // 10-bit fields keep their top 8 bits.
        DirectCase{"Bitfields101010InV5", 32, 3, {0x3FF00000, 0x000FFC00, 0x000003FF}, 124,
                   {{0x3FFFFFFF, 0x20080200 | 0x3}},
                   {{0xFFFFFF, 0x808080}}},
        // A zero mask reads as 0.
        DirectCase{"Bitfields32MissingBlue", 32, 3, {0x00FF0000, 0x0000FF00, 0}, 40,
                   {{0x00FFFFFF}},
                   {{0xFFFF00}}}),
    [](const testing::TestParamInfo<DirectCase>& info) { return std::string(info.param.name); });

// RLE8: runs, absolute runs with padding, end of line, delta, a run past the
// right edge (cut off), end of bitmap. Rows are stored bottom-up.
Dib Rle8Sample() {
    Dib d;
    d.width = 6;
    d.height = 3;
    d.bits = 8;
    d.compression = 1;
    d.palette = MakePalette(10);
    // The table has 10 entries rather than 256, so the count must be stated; without a file header
    // it is what tells where the pixels begin.
    d.colorsUsed = 10;
    d.pixels = {
        3, 1, 0, 3, 2, 3, 4, 0, 2, 9, 0, 0,  // bottom row: 1 1 1 2 3 4, then 9 9 cut off
        1, 7, 0, 2, 2, 1,                    // 7, then move right 2 and up 1: x 3 of the top row
        2, 6, 0, 1,                          // 6 6, end of bitmap
    };
    return d;
}

// The stream's last two bytes are the end marker, and BadPixelOffsetsAndRleFail cuts exactly those
// off, so keep the marker last.
Dib Rle4Sample() {
    Dib d;
    d.width = 8;
    d.height = 2;
    d.bits = 4;
    d.compression = 2;
    d.palette = MakePalette(16);
    d.pixels = {
        5, 0x12, 2, 0xAB, 1, 0xC0, 0, 0,         // bottom row: 1 2 1 2 1 A B C
        0, 3, 0x34, 0x50, 0, 5, 0x67, 0x89, 0xA0, 0,  // 3 4 5 (2 bytes), 6 7 8 9 A (3 + pad)
        0, 1,
    };
    return d;
}

TEST(RleDecode, Rle8RunsEscapesAndSkippedPixels) {
    Dib d = Rle8Sample();
    // Skipped pixels take palette entry 0.
    Grid want = ToColors({{0, 0, 0, 6, 6, 0}, {7, 0, 0, 0, 0, 0}, {1, 1, 1, 2, 3, 4}}, d.palette);
    // With a file header the pixel start is read from its offset field; without one it has to be
    // worked out from the info header and palette size.
    for (bool fileHeader : {true, false}) {
        d.fileHeader = fileHeader;
        ExpectPixels(Decode(Build(d)), want);
    }
}

TEST(RleDecode, Rle4RunsAlternateNibblesAndAbsoluteRunsArePadded) {
    Dib d = Rle4Sample();
    Grid want = ToColors({{3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 1, 2, 1, 10, 11, 12}}, d.palette);
    ExpectPixels(Decode(Build(d)), want);
}

// Each row closes with an end of line, and the second one moves past the top row, which completes
// the picture. Rle4Sample without its marker lacks that closing pair and must fail.
TEST(RleDecode, StreamCoveringEveryRowNeedsNoEndMarker) {
    Dib d;
    d.width = 2;
    d.height = 2;
    d.bits = 8;
    d.compression = 1;
    // Four entries with colorsUsed 0 work here because the file header's pixel offset cuts the
    // table short.
    d.palette = MakePalette(4);
    d.pixels = {2, 1, 0, 0, 2, 3, 0, 0};
    ExpectPixels(Decode(Build(d)), ToColors({{3, 3}, {1, 1}}, d.palette));
}

TEST(PaletteDecode, IndicesPastTheTableAreBlack) {
    Dib d = Indexed(8, {{0, 1, 2, 200}}, false);
    // Index 2 is the first one outside this table and 200 one far outside; both must give black
    // instead of reading on into the pixels.
    d.palette = {0x112233, 0x445566};
    d.colorsUsed = 2;
    pf::DecodedBitmap got = Decode(Build(d));
    EXPECT_EQ(got.palette.size(), 2u);
    ExpectPixels(got, {{0x112233, 0x445566, 0, 0}});
}

// Only the file header's offset reveals the gap: 14 + 40 + 64 + 10 = 128. Taking the pixels
// straight after the table would read the filler, index 14 in each half byte.
TEST(PaletteDecode, GapBeforeThePixelsFollowsTheFileHeader) {
    Dib d = Indexed(4, {{1, 2, 3}}, false);
    d.gap = 10;
    ExpectPixels(Decode(Build(d)), ToColors({{1, 2, 3}}, d.palette));
}

TEST(PaletteDecode, ShortTableBeforeThePixelsIsCutThere) {
    // The header asks for 256 entries but the pixels start after 4.
    Dib d = Indexed(8, {{0, 3, 4, 9}}, false);
    // Moves the pixel offset to 14 + 40 + 16 = 70 while colorsUsed stays 0, so the pixel data
    // begins where the fifth entry would be.
    d.palette.resize(4);
    Bytes file = Build(d);
    pf::DecodedBitmap got = Decode(file);
    EXPECT_EQ(got.palette.size(), 4u);
    ExpectPixels(got, {{d.palette[0], d.palette[3], 0, 0}});
}

// Valid files of every kind, for the damage tests.
std::vector<Bytes> ValidSamples() {
    // Gives 16 files. EveryTruncationFails needs each to have no spare byte at its end, and the
    // random test uses them as starting points, so a new kind added here is covered by both.
    std::vector<Bytes> out;
    // Only indices 0 and 1, so the same rows fit all three depths.
    Grid idx = {{1, 0, 1}, {0, 1, 1}};
    for (int bits : {1, 4, 8}) {
        Dib d = Indexed(bits, idx, false);
        out.push_back(Build(d));
        d.fileHeader = false;
        out.push_back(Build(d));
    }
    Dib core = Indexed(8, idx, false);
    core.headerSize = 12;
    out.push_back(Build(core));
    for (int bits : {16, 24, 32}) {
        Dib d;
        d.width = 3;
        d.height = -2;
        d.bits = std::uint16_t(bits);
        d.pixels = PackRows(bits, {{1, 2, 3}, {4, 5, 6}}, true);
        out.push_back(Build(d));
        // Masks go with 16 and 32 bits; at 24 bits the compression stays 0 and Build leaves the
        // masks out.
        d.compression = bits == 24 ? 0 : 3;
        d.masks = {0xF00, 0xF0, 0xF};
        d.fileHeader = false;
        out.push_back(Build(d));
    }
    out.push_back(Build(Rle8Sample()));
    out.push_back(Build(Rle4Sample()));
    Dib rle = Rle8Sample();
    rle.fileHeader = false;
    out.push_back(Build(rle));
    return out;
}

// Cuts each sample at every length from 0 to one byte short. Even the padding of the last row and
// the second byte of an RLE end marker count as required.
TEST(DamagedInput, EveryTruncationFails) {
    for (const Bytes& file : ValidSamples()) {
        // Proves the whole file decodes; otherwise its shortened copies would fail for the wrong
        // reason.
        ASSERT_TRUE(Decode(file).width > 0);
        for (std::size_t n = 0; n < file.size(); ++n) {
            Bytes cut(file.begin(), file.begin() + n);
            pf::DecodedBitmap out;
            EXPECT_FALSE(pf::DecodeBmp(cut.data(), cut.size(), out)) << "length " << n;
        }
    }
}

// Straight into target pixels: every part of every kind of file, packed in
// two, three and four bytes, holds DecodeBmp's colours packed one by one and
// nothing past each row's part is written; a truncated file fails.
TEST(DecodeInto, EveryPartOfEveryKindAsTheDecodedColoursPacked) {
    const pf::PixelPacking packings[] = {
        {2, {19, 10, 3}, {0x1F, 0x3F, 0x1F}, {11, 5, 0}},  // 5:6:5
        {2, {19, 11, 3}, {0x1F, 0x1F, 0x1F}, {10, 5, 0}},  // 5:5:5
        {3, {16, 8, 0}, {0xFF, 0xFF, 0xFF}, {16, 8, 0}},
        {4, {16, 8, 0}, {0xFF, 0xFF, 0xFF}, {0, 8, 16}},  // red and blue swapped
    };
    for (const Bytes& file : ValidSamples()) {
        const pf::DecodedBitmap whole = Decode(file);
        for (const pf::PixelPacking& p : packings)
            for (int top = 0; top < whole.height; ++top)
                for (int left = 0; left < whole.width; ++left)
                    for (int h = 1; top + h <= whole.height; ++h)
                        for (int w = 1; left + w <= whole.width; ++w) {
                            // One row more than the part, with padding after each row.
                            const long pitch = w * p.bytes + 3;
                            Bytes want(std::size_t(pitch * (h + 1)), 0xEE), out = want;
                            for (int y = 0; y < h; ++y)
                                for (int x = 0; x < w; ++x) {
                                    const std::uint32_t v =
                                        p.Pack(whole.pixels[std::size_t((top + y) * whole.width + left + x)]);
                                    for (int b = 0; b < p.bytes; ++b)
                                        want[std::size_t(y * pitch + x * p.bytes + b)] = std::uint8_t(v >> (8 * b));
                                }
                            ASSERT_TRUE(pf::DecodeBmpInto(file.data(), file.size(), left, top, w, h, p,
                                                          out.data(), pitch));
                            ASSERT_EQ(out, want) << p.bytes << " bytes, part " << left << "," << top << " "
                                                 << w << "x" << h;
                        }
        Bytes out(std::size_t(whole.width * whole.height * 4));
        for (std::size_t n = 0; n < file.size(); ++n)
            EXPECT_FALSE(pf::DecodeBmpInto(file.data(), n, 0, 0, whole.width, whole.height, packings[3],
                                           out.data(), whole.width * 4))
                << "length " << n;
        EXPECT_FALSE(pf::DecodeBmpInto(file.data(), file.size(), 1, 0, whole.width, 1, packings[3],
                                       out.data(), whole.width * 4))
            << "a part past the right edge";
    }
}

TEST(DamagedInput, FailureLeavesTheOutputAlone) {
    pf::DecodedBitmap out;
    // A marker value: a decoder that wrote its output before finishing its checks would overwrite
    // the 7.
    out.width = 7;
    EXPECT_FALSE(pf::DecodeBmp("BM", 2, out));
    EXPECT_FALSE(pf::DecodeBmp(nullptr, 100, out));
    EXPECT_EQ(out.width, 7);
}

// One header field to overwrite. The offset counts from the info header, so the same entry serves
// files with and without the 14-byte file header.
struct Damage {
    const char* name;
    std::size_t at;  // offset in the info header
    std::uint32_t value;
    int bytes;
};

TEST(DamagedInput, BadHeaderFieldsFail) {
    // Each entry spoils one field of an otherwise valid file. HugeBoth changes the width alone:
    // two rows of 16384 need 32768 bytes where the file has 8. MostNegativeHeight is apart from
    // the other heights because its positive counterpart does not fit 32 bits.
    const Damage table[] = {
        {"HeaderSizeTooSmall", 0, 20, 4},
        {"HeaderSizePastTheEnd", 0, 4000, 4},
        {"ZeroWidth", 4, 0, 4},
        {"NegativeWidth", 4, std::uint32_t(-3), 4},
        {"WidthTooLarge", 4, 16385, 4},
        {"ZeroHeight", 8, 0, 4},
        {"HeightTooLarge", 8, std::uint32_t(-16385), 4},
        {"MostNegativeHeight", 8, 0x80000000u, 4},
        {"HugeBoth", 4, 16384, 4},  // pixel data far past the end
        {"TwoBits", 14, 2, 2},
        {"SevenBits", 14, 7, 2},
        {"ZeroBits", 14, 0, 2},
        {"Jpeg", 16, 4, 4},
        {"Rle4OnEightBits", 16, 2, 4},
        {"BitfieldsOnEightBits", 16, 3, 4},
    };
    Bytes good = Build(Indexed(8, {{1, 2, 3}, {4, 5, 6}}, false));
    for (const Damage& dmg : table) {
        for (bool fileHeader : {true, false}) {
            Bytes file = good;
            if (!fileHeader) file.erase(file.begin(), file.begin() + 14);
            std::size_t at = (fileHeader ? 14 : 0) + dmg.at;
            // Writes the value low byte first, as the file stores it: 16385 becomes 01 40 00 00.
            for (int i = 0; i < dmg.bytes; ++i) file[at + i] = std::uint8_t(dmg.value >> (8 * i));
            pf::DecodedBitmap out;
            EXPECT_FALSE(pf::DecodeBmp(file.data(), file.size(), out))
                << dmg.name << (fileHeader ? " with file header" : " without");
        }
    }
}

TEST(DamagedInput, BadPixelOffsetsAndRleFail) {
    Bytes good = Build(Indexed(8, {{1, 2, 3}}, false));
    Bytes pastEnd = good;
    // Bytes 10 to 13 of the file header hold the pixel offset. It becomes 65535 in a file of 1082
    // bytes.
    pastEnd[10] = 0xFF, pastEnd[11] = 0xFF;
    Bytes intoHeader = good;
    // Offset 20 lies inside the info header, which ends at 54. The second byte must be cleared
    // too: the old offset 1078 is 0x0436, so changing the low byte alone would give 0x0414.
    intoHeader[10] = 20, intoHeader[11] = 0;
    Bytes hugeTable(good.begin() + 14, good.end());  // no file header to cut the table
    // Sets the top byte of the colour count, making it 0x40000000 entries. At 4 bytes each that is
    // 2^32, which would wrap to 0 in 32-bit arithmetic and look like an empty table.
    hugeTable[32 + 3] = 0x40;

    // Four broken RLE files: a top-down height, which RLE does not allow; an absolute run of 200
    // with 3 bytes left; a move escape without its second distance; and a stream without its end
    // marker.
    Dib topDownRle = Rle8Sample();
    topDownRle.height = -3;
    Dib runPastEnd = Rle8Sample();
    runPastEnd.pixels = {0, 200, 1, 2, 3};
    Dib deltaCut = Rle8Sample();
    deltaCut.pixels = {0, 2, 1};
    Dib noEnd = Rle4Sample();
    noEnd.pixels.resize(noEnd.pixels.size() - 2);

    for (const Bytes& file : {pastEnd, intoHeader, hugeTable, Build(topDownRle), Build(runPastEnd),
                              Build(deltaCut), Build(noEnd)}) {
        pf::DecodedBitmap out;
        EXPECT_FALSE(pf::DecodeBmp(file.data(), file.size(), out));
    }
}

// An RLE header may not claim far more pixels than its stream could fill
// (255 for two bytes): such a file is refused before anything is allocated.
// Small pictures, and large ones that the stream fills, decode.
TEST(DamagedInput, RleClaimingFarMorePixelsThanItsStreamFills) {
    // Builds an RLE file from a bare stream, so a case can claim any size whatever the stream
    // covers. The full palette keeps the file's length predictable.
    auto rle = [](int bits, int width, int height, const Bytes& stream) {
        Dib d;
        d.width = width;
        d.height = height;
        d.bits = std::uint16_t(bits);
        d.compression = bits == 8 ? 1 : 2;
        d.palette = MakePalette(1 << bits);
        d.pixels = stream;
        return Build(d);
    };
    Bytes runs;  // eleven runs of 255, an end marker and a stray byte: 25 bytes
    // Eleven runs cover at most 2805 pixels, against about 66 million claimed by 11786 x 5632. The
    // claim of 600 x 20 is also above 2805 but small, and must still decode.
    for (int i = 0; i < 11; ++i) runs.insert(runs.end(), {255, std::uint8_t(0x12 * i)});
    runs.insert(runs.end(), {0, 1, 7});
    Bytes background;  // every row of 640 in runs, as encoders write them
    // One row is 255 + 255 + 130 = 640 pixels of index 0, then an end of line.
    for (int y = 0; y < 480; ++y) background.insert(background.end(), {255, 0, 255, 0, 130, 0, 0, 0});
    background.insert(background.end(), {0, 1});
    const struct {
        const char* name;
        Bytes file;
        bool decodes;
    } cases[] = {
        {"RLE4 of 143 bytes claiming 11786 x 5632", rle(4, 11786, 5632, runs), false},
        {"RLE8 end marker claiming 4096 x 4096", rle(8, 4096, 4096, {0, 1}), false},
        {"RLE8 runs claiming 8192 x 8192", rle(8, 8192, 8192, background), false},
        {"RLE8 end marker for 256 x 256", rle(8, 256, 256, {0, 1}), true},
        {"RLE4 runs for 600 x 20", rle(4, 600, 20, runs), true},
        {"RLE8 runs for 640 x 480", rle(8, 640, 480, background), true},
    };
    // Holds the case to the size in its name: 14 + 40 + 64 + 25 = 143.
    EXPECT_EQ(cases[0].file.size(), 143u);
    for (const auto& c : cases) {
        pf::DecodedBitmap out;
        EXPECT_EQ(pf::DecodeBmp(c.file.data(), c.file.size(), out), c.decodes) << c.name;
    }
}

TEST(DamagedInput, RandomByteChangesNeverReadOutside) {
    // Under the sanitizers this catches any read past the input.
    std::uint32_t seed = 12345;
    // A fixed seed makes each run repeat the same changes, so a failure can be reproduced. The
    // comma returns seed >> 8, leaving out the low bits, which repeat quickly in this kind of
    // generator.
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
    for (const Bytes& sample : ValidSamples()) {
        for (int round = 0; round < 400; ++round) {
            Bytes file = sample;
            int changes = 1 + next() % 4;
            for (int i = 0; i < changes; ++i) file[next() % file.size()] = std::uint8_t(next());
            // About one file in four is also cut short, possibly to nothing.
            std::size_t size = next() % 4 == 0 ? next() % file.size() : file.size();
            Bytes exact(file.begin(), file.begin() + size);  // exact-size copy for ASan
            pf::DecodedBitmap out;
            // Either answer is accepted for a damaged file, but a success must deliver exactly
            // width times height pixels. The cast keeps that product out of int.
            if (pf::DecodeBmp(exact.data(), exact.size(), out)) {
                EXPECT_EQ(out.pixels.size(), std::size_t(out.width) * out.height);
            }
        }
    }
}

}  // namespace
