// Blt and BltFast: rectangle rules, keyed copies, colour fill, stretching.
#include "draw_fixture.h"

using namespace draw_test;

namespace {

// Drives the blit calls of the DirectDraw surfaces on small surfaces and reads single pixels back
// to see what landed where. Each test gets a new device with a 32 x 24 target and a 16 x 12 source
// filled with a pattern, so a target pixel can be traced to the source pixel it came from. The
// tests set a colour key, lock, clipper, loss or layout as needed, then check both the returned
// code and the pixels. Conditions that would hide later checks are undone or come last.
class Blits : public ::testing::Test {
protected:
    void SetUp() override {
        dd = MakeDevice();
        dst = MakeSurface(dd, 32, 24);
        src = MakeSurface(dd, 16, 12);
        FillPattern(src, 16, 12);
    }
    void TearDown() override { dd->Release(); }
    IDirectDraw* dd = nullptr;
    IDirectDrawSurface* dst = nullptr;
    IDirectDrawSurface* src = nullptr;
};

// One BltFast call and its result: x and y are the target position, source the rectangle read.
// Positions are signed here and cast to DWORD at the call, so -1 arrives as 4294967295.
struct RectCase {
    const char* what;
    int x, y;
    RECT source;
    HRESULT expected;
};

TEST_F(Blits, BltFastRectangleRules) {
    // Right and bottom are exclusive. At (16, 12) the 16 x 12 source ends at 32 and 24, exactly
    // the target's size, and passes; at x = 17 it would end at 33 and is refused whole, not
    // clipped. An empty source succeeds even at x = 32, where no column exists, while an inverted
    // one is an error.
    const RectCase cases[] = {
        {"inside", 2, 3, {0, 0, 16, 12}, DD_OK},
        {"touching the far edges", 16, 12, {0, 0, 16, 12}, DD_OK},
        {"one past the right edge", 17, 0, {0, 0, 16, 12}, DDERR_INVALIDRECT},
        {"one past the bottom edge", 0, 13, {0, 0, 16, 12}, DDERR_INVALIDRECT},
        {"negative x", -1, 0, {0, 0, 4, 4}, DDERR_INVALIDRECT},
        {"source past its surface", 0, 0, {8, 0, 17, 4}, DDERR_INVALIDRECT},
        {"source with negative left", 0, 0, {-1, 0, 4, 4}, DDERR_INVALIDRECT},
        {"inverted source", 0, 0, {5, 0, 4, 4}, DDERR_INVALIDRECT},
        {"empty source", 31, 0, {4, 0, 4, 4}, DD_OK},
        {"empty source at the right edge", 32, 0, {4, 0, 4, 4}, DD_OK},
    };
    for (const RectCase& c : cases) {
        RECT r = c.source;
        EXPECT_EQ(dst->BltFast(DWORD(c.x), DWORD(c.y), src, &r, DDBLTFAST_WAIT), c.expected)
            << c.what;
    }
    // Nothing but the successful copies changed the target.
    EXPECT_EQ(Peek(dst, 2, 3), PatternAt(0, 0));
    // The second case put the source at (16, 12), so its last pixel (15, 11) lands in the target's
    // last corner.
    EXPECT_EQ(Peek(dst, 31, 23), PatternAt(15, 11));
    // The refused copy at x = 17 would have covered this pixel if it had been clipped, so zero
    // shows that it wrote nothing.
    EXPECT_EQ(Peek(dst, 31, 0), 0u);
}

TEST_F(Blits, BltFastCopiesSubRectangle) {
    RECT r{3, 2, 9, 7};
    ASSERT_EQ(dst->BltFast(10, 4, src, &r, DDBLTFAST_WAIT), DD_OK);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
            // The 6 x 5 source lands on columns 10 to 15 and rows 4 to 8. Target (15, 8) must hold
            // source pixel (8, 6), and everything around the rectangle must still be zero.
            bool inside = x >= 10 && x < 16 && y >= 4 && y < 9;
            DWORD want = inside ? PatternAt(x - 10 + 3, y - 4 + 2) : 0;
            ASSERT_EQ(Peek(dst, x, y), want) << x << "," << y;
        }
}

TEST_F(Blits, KeyedBltFastLeavesKeyPixels) {
    FillColor(dst, 0x1234);
    // The key is taken from the pattern itself, so at least the source pixel (1, 1) is
    // transparent.
    const DWORD key = PatternAt(1, 1);
    SetKey(src, key);
    ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(Peek(dst, 1, 1), 0x1234u);
    EXPECT_EQ(Peek(dst, 0, 0), PatternAt(0, 0));
    // Without the flag the key is ignored.
    ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(Peek(dst, 1, 1), key);
}

// Keyed sprites of up to 7 pixels a side take a road of their own; its rules
// and pixels are those of every other size.
TEST_F(Blits, SmallKeyedSpritesKeepTheRulesAndTheKey) {
    const DWORD key = PatternAt(2, 1);
    SetKey(src, key);
    const DWORD keyed = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT;
    const RectCase cases[] = {
        {"inside", 2, 3, {0, 0, 3, 3}, DD_OK},
        {"at the far corner", 29, 21, {13, 9, 16, 12}, DD_OK},
        {"one past the right edge", 30, 0, {0, 0, 3, 3}, DDERR_INVALIDRECT},
        {"one past the bottom edge", 0, 22, {0, 0, 3, 3}, DDERR_INVALIDRECT},
        {"x far out", -1, 0, {0, 0, 3, 3}, DDERR_INVALIDRECT},
        {"source past its surface", 0, 0, {14, 0, 17, 3}, DDERR_INVALIDRECT},
        {"source with negative top", 0, 0, {0, -1, 3, 2}, DDERR_INVALIDRECT},
        {"inverted source", 0, 0, {3, 0, 2, 3}, DDERR_INVALIDRECT},
        {"empty source", 31, 0, {4, 0, 4, 3}, DD_OK},
    };
    for (const RectCase& c : cases) {
        RECT r = c.source;
        EXPECT_EQ(dst->BltFast(DWORD(c.x), DWORD(c.y), src, &r, keyed), c.expected) << c.what;
    }
    // Every size from 1 x 1 to 8 x 8 (the last by the other road) at odd places.
    for (int w = 1; w <= 8; ++w)
        for (int h = 1; h <= 8; ++h) {
            // Refilled for every size, so that pixels of the previous sprite cannot pass for those
            // of this one.
            FillColor(dst, 0x1234);
            // Starting at column 1 brings the key pixel (2, 1) into every sprite at least 2 x 2 in
            // size. The target position makes each sprite end at column 30 and row 22, which
            // leaves one column and one row to catch writes past its end.
            RECT r{1, 0, 1 + w, h};
            const int x = 31 - w, y = 23 - h;
            ASSERT_EQ(dst->BltFast(DWORD(x), DWORD(y), src, &r, keyed), DD_OK);
            for (int j = 0; j < 24; ++j)
                for (int i = 0; i < 32; ++i) {
                    bool inside = i >= x && i < x + w && j >= y && j < y + h;
                    // Outside the sprite the key stands in as the source value, so untouched
                    // pixels and transparent ones share one expectation: the background 0x1234.
                    DWORD from = inside ? PatternAt(i - x + 1, j - y) : key;
                    ASSERT_EQ(Peek(dst, i, j), from == key ? 0x1234u : from) << w << "x" << h << " at " << i << "," << j;
                }
        }
    // Refusals come first, whatever the size.
    RECT small{0, 0, 3, 3};
    IDirectDrawClipper* clipper = nullptr;
    ASSERT_EQ(dd->CreateClipper(0, &clipper, nullptr), DD_OK);
    ASSERT_EQ(dst->SetClipper(clipper), DD_OK);
    EXPECT_EQ(dst->BltFast(0, 0, src, &small, keyed), DDERR_BLTFASTCANTCLIP);
    // The clipper has to go before the next checks, or its refusal would hide the busy and lost
    // results.
    ASSERT_EQ(dst->SetClipper(nullptr), DD_OK);
    clipper->Release();
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    ASSERT_EQ(dst->Lock(nullptr, &d, 0, nullptr), DD_OK);
    EXPECT_EQ(dst->BltFast(0, 0, src, &small, keyed), DDERR_SURFACEBUSY);
    dst->Unlock(nullptr);
    HDC dc = nullptr;
    // A device context held on either side, target or source, blocks the copy until it is
    // released.
    for (IDirectDrawSurface* busy : {dst, src}) {
        ASSERT_EQ(busy->GetDC(&dc), DD_OK);
        EXPECT_EQ(dst->BltFast(0, 0, src, &small, keyed), DDERR_SURFACEBUSY);
        busy->ReleaseDC(dc);
    }
    // The same call now succeeds, so the refusals came from the clipper, lock and device contexts
    // and left nothing behind.
    EXPECT_EQ(dst->BltFast(0, 0, src, &small, keyed), DD_OK);
    // A source without a key is copied whole.
    IDirectDrawSurface* plain = MakeSurface(dd, 4, 4);
    // Every pixel has the key's value, but no key is set on this surface, so the keyed flag alone
    // must not make anything transparent.
    FillColor(plain, key);
    FillColor(dst, 0x1234);
    ASSERT_EQ(dst->BltFast(1, 1, plain, &small, keyed), DD_OK);
    EXPECT_EQ(Peek(dst, 1, 1), key);
    EXPECT_EQ(Peek(dst, 0, 0), 0x1234u);
    plain->Release();
    // Nothing restores the source afterwards, so this check has to be the last one to use it.
    pf::LoseSurface(src);
    EXPECT_EQ(dst->BltFast(0, 0, src, &small, keyed), DDERR_SURFACELOST);
}

TEST_F(Blits, KeyedBltHonoursKeySourceFlag) {
    FillColor(dst, 0x0F0F);
    SetKey(src, PatternAt(2, 0));
    // The same size as the whole source, which the null source rectangle stands for, so no
    // stretching is involved.
    RECT to{0, 0, 16, 12};
    ASSERT_EQ(dst->Blt(&to, src, nullptr, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(Peek(dst, 2, 0), 0x0F0Fu);
    EXPECT_EQ(Peek(dst, 3, 0), PatternAt(3, 0));
}

TEST_F(Blits, ColourFillRectangle) {
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = 0xFFFFFF;  // all colour bits of any depth
    // Covers columns 4 to 9 and rows 5 to 7; the checks below look at the last pixel inside and
    // the first ones past the right and bottom edges.
    RECT r{4, 5, 10, 8};
    ASSERT_EQ(dst->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
    EXPECT_EQ(Peek(dst, 4, 5), 0xFFFFu);
    EXPECT_EQ(Peek(dst, 9, 7), 0xFFFFu);
    EXPECT_EQ(Peek(dst, 10, 7), 0u);
    EXPECT_EQ(Peek(dst, 9, 8), 0u);
    // Ends at column 33 of 32: a fill is refused rather than clipped, just as a copy is.
    RECT outside{30, 0, 33, 4};
    EXPECT_EQ(dst->Blt(&outside, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_INVALIDRECT);
    RECT empty{30, 0, 30, 4};
    EXPECT_EQ(dst->Blt(&empty, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    EXPECT_EQ(dst->Blt(&r, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
}

TEST_F(Blits, StretchUsesExactNearestSteps) {
    // 16 source columns onto 24: destination column i takes column i * 16 / 24.
    RECT from{0, 0, 16, 12};
    // Rows shrink by the same rule: the 5 target rows take source rows 0, 2, 4, 7 and 9. Division
    // rounds down, so target column 23 takes 23 * 16 / 24 = 15, the last one.
    RECT to{0, 0, 24, 5};
    ASSERT_EQ(dst->Blt(&to, src, &from, DDBLT_WAIT, nullptr), DD_OK);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 24; ++x) ASSERT_EQ(Peek(dst, x, y), PatternAt(x * 16 / 24, y * 12 / 5)) << x << "," << y;
    EXPECT_EQ(Peek(dst, 24, 0), 0u);
}

TEST_F(Blits, StretchRefusedWithoutStretchCaps) {
    pf::SetBltStretchCaps(false);
    RECT to{0, 0, 8, 6};
    EXPECT_EQ(dst->Blt(&to, src, nullptr, DDBLT_WAIT, nullptr), DDERR_NOSTRETCHHW);
    // With the capability off, a Blt still works as long as both rectangles have the same size.
    RECT same{0, 0, 16, 12};
    EXPECT_EQ(dst->Blt(&same, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
}

TEST_F(Blits, OverlappingCopyWithinOneSurface) {
    FillPattern(dst, 32, 24);
    // Source and target overlap by all but 3 columns and 2 rows. A plain copy from the top down
    // would overwrite (19, 19) with pixel (16, 17) before reading it, and (22, 21) would then get
    // the wrong value.
    RECT r{0, 0, 20, 20};
    ASSERT_EQ(dst->BltFast(3, 2, dst, &r, DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(Peek(dst, 3, 2), PatternAt(0, 0));
    EXPECT_EQ(Peek(dst, 22, 21), PatternAt(19, 19));
}

TEST_F(Blits, BusyLostAndMismatchedSurfacesAreRefused) {
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    ASSERT_EQ(src->Lock(nullptr, &d, 0, nullptr), DD_OK);
    EXPECT_EQ(dst->BltFast(0, 0, src, nullptr, 0), DDERR_SURFACEBUSY);
    src->Unlock(nullptr);
    pf::LoseSurface(src);
    EXPECT_EQ(dst->BltFast(0, 0, src, nullptr, 0), DDERR_SURFACELOST);
    EXPECT_EQ(dst->BltFast(0, 0, nullptr, nullptr, 0), DDERR_INVALIDPARAMS);
    // The target was made under the earlier layout, so a surface made after this change has
    // another pixel format and BltFast must refuse the pair instead of converting.
    pf::SetDisplayLayout(pf::PixelLayout::Xrgb8888);
    IDirectDrawSurface* wide = MakeSurface(dd, 4, 4);
    EXPECT_EQ(dst->BltFast(0, 0, wide, nullptr, 0), DDERR_INVALIDPIXELFORMAT);
}

}  // namespace
