// The registered resources: the three bitmaps, the icon and the About box.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "el/fonts/prop_font.h"
#include "platform/core/draw/bmp.h"
#include "platform/dialog.h"
#include "platform/resources.h"
#include "resources/resources.h"
#include "tests/support/fade_tile_patterns.h"

namespace {

// ExpectOnlyColors and the pixel tests compare these values exactly, so a near shade such as
// 0xFEFEFE counts as wrong, not as white.
constexpr std::uint32_t Black = 0x000000, White = 0xFFFFFF, Grey = 0x0A0A0A;

// A borrowed view of a resource's bytes, which nobody here frees. Null data with size 0 means the
// resource was not found.
struct RawResource {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// A missing resource gives an empty RawResource instead of failing here, so each caller must check
// data before reading through it.
RawResource Find(const char* name, const char* type) {
    HMODULE self = GetModuleHandle(nullptr);
    HRSRC res = FindResource(self, name, type);
    if (!res) return {};
    return {static_cast<const std::uint8_t*>(LockResource(LoadResource(self, res))),
            SizeofResource(self, res)};
}

class Resources : public testing::Test {
protected:
    void SetUp() override { RegisterResources(); }

    // The checks are EXPECT because ASSERT cannot be used in a function that returns a value.
    // After a failure the caller still gets a bitmap, so each test asserts width and height before
    // it reads pixels.
    pf::DecodedBitmap Bitmap(const char* name) {
        RawResource raw = Find(name, RT_BITMAP);
        pf::DecodedBitmap bmp;
        EXPECT_NE(raw.data, nullptr) << name;
        if (raw.data) {
            // Windows bitmap resources normally start at the info header; these start with the
            // "BM" file header.
            EXPECT_EQ(raw.data[0], 'B') << name << " keeps its file header";
            EXPECT_TRUE(pf::DecodeBmp(raw.data, raw.size, bmp)) << name;
        }
        return bmp;
    }
};

// Pixels lie row after row without padding. There is no bounds check: x and y must be inside the
// bitmap.
std::uint32_t At(const pf::DecodedBitmap& b, int x, int y) {
    return b.pixels[std::size_t(y) * b.width + x];
}

// White pixels in the rectangle (left, top)-(right, bottom).
int WhiteIn(const pf::DecodedBitmap& b, int left, int top, int right, int bottom) {
    // Right and bottom are exclusive, so neighbouring cells share no pixel, and an empty rectangle
    // counts 0.
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += At(b, x, y) == White;
    return n;
}

// The glyph in a cell is lit, keeps clear of the cell's edges (so no ink runs
// over into a neighbour) and differs from every other glyph.
void ExpectGlyphCells(const pf::DecodedBitmap& b, int cellWidth, int cellHeight, int count,
                      int perRow) {
    std::set<std::string> shapes;
    for (int k = 0; k < count; ++k) {
        // Cells run left to right, then down. With 60-pixel cells, 6 per row, cell 25 (Z) starts
        // at x 60 * (25 % 6) = 60, y 60 * (25 / 6) = 240.
        int left = cellWidth * (k % perRow), top = cellHeight * (k / perRow);
        int right = left + cellWidth, bottom = top + cellHeight;
        SCOPED_TRACE("cell " + std::to_string(k));
        int all = WhiteIn(b, left, top, right, bottom);
        // At least a twentieth of the cell must be lit: more than 180 pixels of a 60 x 60 cell,
        // more than 120 of a 40 x 60 one.
        EXPECT_GT(all, cellWidth * cellHeight / 20) << "a glyph that fills its cell";
        // Shrinking the rectangle by one pixel on every side loses no white only if the outermost
        // ring has none.
        EXPECT_EQ(WhiteIn(b, left + 1, top + 1, right - 1, bottom - 1), all) << "ink on the edge";
        std::string shape;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) shape += At(b, x, y) == White ? '#' : '.';
        EXPECT_TRUE(shapes.insert(shape).second) << "same picture as another cell";
    }
}

void ExpectOnlyColors(const pf::DecodedBitmap& b, std::uint32_t lit) {
    // Set equality works both ways: a third colour fails, and so does a picture where black or the
    // lit colour never appears.
    std::set<std::uint32_t> seen(b.pixels.begin(), b.pixels.end());
    EXPECT_EQ(seen, (std::set<std::uint32_t>{Black, lit}));
}

TEST_F(Resources, LettersAreWhiteCapitalsInSixtyPixelCells) {
    pf::DecodedBitmap b = Bitmap("BITMAP1");
    ASSERT_EQ(b.width, 360);
    ASSERT_EQ(b.height, 300);
    EXPECT_EQ(b.bitCount, 8);
    ExpectOnlyColors(b, White);
    ExpectGlyphCells(b, 60, 60, 26, 6);
    // The four cells after Z stay empty.
    EXPECT_EQ(WhiteIn(b, 120, 240, 360, 300), 0);
}

TEST_F(Resources, DigitsPointAndSparkle) {
    pf::DecodedBitmap b = Bitmap("BITMAP3");
    ASSERT_EQ(b.width, 440);
    ASSERT_EQ(b.height, 64);
    EXPECT_EQ(b.bitCount, 8);
    ExpectOnlyColors(b, White);
    // Only the ten digits go through the cell check. The point in the eleventh cell is tested
    // separately below, without the minimum fill.
    ExpectGlyphCells(b, 40, 60, 10, 11);
    // The point at x 400: lit, small, inside its cell.
    int point = WhiteIn(b, 400, 0, 440, 60);
    EXPECT_GT(point, 0);
    EXPECT_EQ(WhiteIn(b, 401, 1, 439, 59), point);
    EXPECT_LT(point, WhiteIn(b, 40, 0, 80, 60)) << "smaller than the figure 1";
    // Rows 60 to 63 hold only the sparkle: a plus in the 3 x 3 block at (0, 60).
    const char* plus[3] = {".#.", "###", ".#."};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(At(b, x, 60 + y), plus[y][x] == '#' ? White : Black) << x << "," << 60 + y;
    // The plus has 1 + 3 + 1 = 5 white pixels, so a count of 5 over the full width leaves no other
    // ink in the strip.
    EXPECT_EQ(WhiteIn(b, 0, 60, 440, 64), 5);
}

// Two rows of 45-pixel glyphs, each inside its span of the font's tables.
TEST_F(Resources, ProportionalFontGlyphsSitInTheirSpans) {
    pf::DecodedBitmap b = Bitmap("PROPFONT");
    ASSERT_EQ(b.width, 634);
    ASSERT_EQ(b.height, 90);
    ExpectOnlyColors(b, White);
    auto row = [&](const int* edges, int count, int top) {
        // The set is new for each call, so glyphs are compared only within their own row.
        std::set<std::string> shapes;
        for (int k = 0; k < count; ++k) {
            // Glyph k spans edges[k] up to but not including edges[k + 1], so the table needs
            // count + 1 entries: 27 for the letters, 21 for the punctuation.
            const int left = edges[k], right = edges[k + 1];
            SCOPED_TRACE("glyph " + std::to_string(k) + " of the row at " + std::to_string(top));
            const int all = WhiteIn(b, left, top, right, top + 45);
            EXPECT_GT(all, 10);
            EXPECT_EQ(WhiteIn(b, left + 1, top + 1, right - 1, top + 44), all) << "ink on the edge";
            std::string shape;
            for (int y = top; y < top + 45; ++y)
                for (int x = left; x < right; ++x) shape += At(b, x, y) == White ? '#' : '.';
            EXPECT_TRUE(shapes.insert(shape).second) << "same picture as another glyph";
        }
    };
    row(PropLetterEdges, 26, 0);
    row(PropPunctuationEdges, 20, 45);
    EXPECT_EQ(WhiteIn(b, 411, 45, 634, 90), 0) << "the second row ends at 411";
}

TEST_F(Resources, FadeTilesRepeatTheirPatterns) {
    const int greyShare64[10] = {1, 4, 8, 16, 32, 48, 56, 60, 63, 64};  // grey dots per 64
    pf::DecodedBitmap b = Bitmap("BITMAP2");
    ASSERT_EQ(b.width, 640);
    ASSERT_EQ(b.height, 48);
    EXPECT_EQ(b.bitCount, 8);
    ExpectOnlyColors(b, Grey);
    for (int tile = 0; tile < 10; ++tile) {
        int grey = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                // The 8 x 8 pattern repeats from the tile's own corner: x 13, y 9 takes row 1,
                // column 5.
                std::uint32_t want = FadeTilePatterns[tile][y % 8][x % 8] == '#' ? Grey : Black;
                ASSERT_EQ(At(b, 64 * tile + x, y), want) << "tile " << tile + 1 << " at " << x
                                                         << "," << y;
                grey += want == Grey;
            }
        // The loop counts what the pattern asks for, so this checks the pattern table itself. A 64
        // x 48 tile holds 48 blocks of 8 x 8: tile 1 has 1 * 48 = 48 grey dots, tile 10 all 3072.
        EXPECT_EQ(grey, greyShare64[tile] * 48) << "tile " << tile + 1;
    }
}

TEST_F(Resources, IconHoldsBmpImages) {
    RawResource ico = Find("MAIN", RT_ICON);
    ASSERT_NE(ico.data, nullptr);
    ASSERT_GE(ico.size, 6u);
    // Little-endian values are put together byte by byte, so neither alignment nor the host's byte
    // order matters.
    auto u16 = [&](std::size_t at) { return ico.data[at] | (ico.data[at + 1] << 8); };
    auto u32 = [&](std::size_t at) { return std::uint32_t(u16(at)) | (std::uint32_t(u16(at + 2)) << 16); };
    EXPECT_EQ(u16(0), 0);
    EXPECT_EQ(u16(2), 1);
    int count = u16(4);
    ASSERT_GE(count, 1);
    // The directory is 6 bytes plus 16 per image; its full length is checked before the loop reads
    // any entry.
    ASSERT_GE(ico.size, 6u + 16u * count);
    for (int i = 0; i < count; ++i) {
        std::size_t entry = 6 + 16 * i;
        // The width is stored in one byte, where 0 stands for 256.
        int size = ico.data[entry] ? ico.data[entry] : 256;
        std::uint32_t bytes = u32(entry + 8), offset = u32(entry + 12);
        // The sum is made in 64 bits so that a huge offset cannot wrap round and pass.
        ASSERT_LE(std::uint64_t(offset) + bytes, ico.size) << "image " << i;
        EXPECT_EQ(u32(offset), 40u);                        // BITMAPINFOHEADER
        EXPECT_EQ(u32(offset + 4), std::uint32_t(size));    // width
        EXPECT_EQ(u32(offset + 8), std::uint32_t(2 * size));  // colour and mask rows
        EXPECT_EQ(u16(offset + 14), 32);
        // The mask has one bit per pixel, with rows padded to 4 bytes: size 48 gives (48 + 31) /
        // 32 * 4 = 8 bytes. The whole image is then 40 + 9216 + 384 = 9640 bytes.
        std::uint32_t maskStride = (std::uint32_t(size) + 31) / 32 * 4;
        EXPECT_EQ(bytes, 40 + 4u * size * size + maskStride * size) << "image " << i;
    }
}

TEST_F(Resources, AboutDialogTemplate) {
    RawResource raw = Find(MAKEINTRESOURCE(107), RT_DIALOG);
    ASSERT_NE(raw.data, nullptr);
    ASSERT_EQ(raw.size, sizeof(pf::DialogTemplate));
    auto* t = reinterpret_cast<const pf::DialogTemplate*>(raw.data);
    // The resource is the AboutDialog object itself, not a copy, which is why its size is that of
    // the struct.
    EXPECT_EQ(t, &AboutDialog);
    EXPECT_EQ(t->style, 0x80C808C0u);
    EXPECT_EQ(t->x, 0);
    EXPECT_EQ(t->y, 0);
    EXPECT_EQ(t->cx, 187);
    EXPECT_EQ(t->cy, 93);
    EXPECT_STREQ(t->caption, "ABOUT");
    EXPECT_EQ(t->pointSize, 9);
    // "ＭＳ Ｐゴシック" in Shift-JIS.
    EXPECT_STREQ(t->faceName, "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E");
    EXPECT_EQ(t->language, 0x0411);
    ASSERT_EQ(t->itemCount, 2);

    const pf::DialogItem& ok = t->items[0];
    EXPECT_STREQ(ok.className, "BUTTON");
    EXPECT_STREQ(ok.text, "OK");
    EXPECT_EQ(ok.id, 1000);
    // The low four bits hold the button type; the other style bits are not checked.
    EXPECT_EQ(ok.style & 0xF, BS_DEFPUSHBUTTON);
    EXPECT_EQ(ok.x, 67);
    EXPECT_EQ(ok.y, 73);
    EXPECT_EQ(ok.cx, 50);
    EXPECT_EQ(ok.cy, 14);

    const pf::DialogItem& text = t->items[1];
    EXPECT_STREQ(text.className, "STATIC");
    // "MORIVELスクリーンセーバー Ver 1.00" in Shift-JIS.
    EXPECT_STREQ(text.text,
                 "MORIVEL\x83\x58\x83\x4E\x83\x8A\x81\x5B\x83\x93\x83\x5A\x81\x5B\x83\x6F\x81\x5B"
                 " Ver 1.00");
    EXPECT_EQ(text.id, -1);
    EXPECT_EQ(text.style & 0x3, SS_LEFT);
    EXPECT_EQ(text.x, 37);
    EXPECT_EQ(text.y, 31);
    EXPECT_EQ(text.cx, 125);
    EXPECT_EQ(text.cy, 10);
}

TEST_F(Resources, AboutDialogOpensWithItsControls) {
    // Returning 0 tells the dialog manager that the message was not handled, so its default
    // handling applies.
    auto proc = [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return 0; };
    HWND dialog = CreateDialogParam(GetModuleHandle(nullptr), MAKEINTRESOURCE(107),
                                            nullptr, proc, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(pf::GetDialogTemplate(dialog), &AboutDialog);
    EXPECT_NE(GetDlgItem(dialog, 1000), nullptr);
    // The dialog is modeless, so the test has to destroy it itself.
    DestroyWindow(dialog);
}

}  // namespace
