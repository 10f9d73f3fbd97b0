// Blt and BltFast: rectangle rules, keyed copies, colour fill, stretching.
#include "draw_fixture.h"

using namespace draw_test;

namespace {

class Blits : public ::testing::Test {
protected:
    void SetUp() override {
        dd = MakeDevice();
        dst = MakeSurface(dd, 32, 24);
        src = MakeSurface(dd, 16, 12);
        FillPattern(src, 16, 12);
    }
    void TearDown() override { dd->Release(); }
    pf::IDirectDraw* dd = nullptr;
    pf::IDirectDrawSurface* dst = nullptr;
    pf::IDirectDrawSurface* src = nullptr;
};

struct RectCase {
    const char* what;
    int x, y;
    pf::RECT source;
    pf::HRESULT expected;
};

TEST_F(Blits, BltFastRectangleRules) {
    const RectCase cases[] = {
        {"inside", 2, 3, {0, 0, 16, 12}, pf::DD_OK},
        {"touching the far edges", 16, 12, {0, 0, 16, 12}, pf::DD_OK},
        {"one past the right edge", 17, 0, {0, 0, 16, 12}, pf::DDERR_INVALIDRECT},
        {"one past the bottom edge", 0, 13, {0, 0, 16, 12}, pf::DDERR_INVALIDRECT},
        {"negative x", -1, 0, {0, 0, 4, 4}, pf::DDERR_INVALIDRECT},
        {"source past its surface", 0, 0, {8, 0, 17, 4}, pf::DDERR_INVALIDRECT},
        {"source with negative left", 0, 0, {-1, 0, 4, 4}, pf::DDERR_INVALIDRECT},
        {"inverted source", 0, 0, {5, 0, 4, 4}, pf::DDERR_INVALIDRECT},
        {"empty source", 31, 0, {4, 0, 4, 4}, pf::DD_OK},
        {"empty source at the right edge", 32, 0, {4, 0, 4, 4}, pf::DD_OK},
    };
    for (const RectCase& c : cases) {
        pf::RECT r = c.source;
        EXPECT_EQ(dst->BltFast(pf::DWORD(c.x), pf::DWORD(c.y), src, &r, pf::DDBLTFAST_WAIT), c.expected)
            << c.what;
    }
    // Nothing but the successful copies changed the target.
    EXPECT_EQ(Peek(dst, 2, 3), PatternAt(0, 0));
    EXPECT_EQ(Peek(dst, 31, 23), PatternAt(15, 11));
    EXPECT_EQ(Peek(dst, 31, 0), 0u);
}

TEST_F(Blits, BltFastCopiesSubRectangle) {
    pf::RECT r{3, 2, 9, 7};
    ASSERT_EQ(dst->BltFast(10, 4, src, &r, pf::DDBLTFAST_WAIT), pf::DD_OK);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
            bool inside = x >= 10 && x < 16 && y >= 4 && y < 9;
            pf::DWORD want = inside ? PatternAt(x - 10 + 3, y - 4 + 2) : 0;
            ASSERT_EQ(Peek(dst, x, y), want) << x << "," << y;
        }
}

TEST_F(Blits, KeyedBltFastLeavesKeyPixels) {
    FillColor(dst, 0x1234);
    const pf::DWORD key = PatternAt(1, 1);
    SetKey(src, key);
    ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, pf::DDBLTFAST_SRCCOLORKEY | pf::DDBLTFAST_WAIT), pf::DD_OK);
    EXPECT_EQ(Peek(dst, 1, 1), 0x1234u);
    EXPECT_EQ(Peek(dst, 0, 0), PatternAt(0, 0));
    // Without the flag the key is ignored.
    ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, pf::DDBLTFAST_WAIT), pf::DD_OK);
    EXPECT_EQ(Peek(dst, 1, 1), key);
}

TEST_F(Blits, KeyedBltHonoursKeySourceFlag) {
    FillColor(dst, 0x0F0F);
    SetKey(src, PatternAt(2, 0));
    pf::RECT to{0, 0, 16, 12};
    ASSERT_EQ(dst->Blt(&to, src, nullptr, pf::DDBLT_KEYSRC | pf::DDBLT_WAIT, nullptr), pf::DD_OK);
    EXPECT_EQ(Peek(dst, 2, 0), 0x0F0Fu);
    EXPECT_EQ(Peek(dst, 3, 0), PatternAt(3, 0));
}

TEST_F(Blits, ColourFillRectangle) {
    pf::DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = 0xFFFFFF;  // all colour bits of any depth
    pf::RECT r{4, 5, 10, 8};
    ASSERT_EQ(dst->Blt(&r, nullptr, nullptr, pf::DDBLT_COLORFILL | pf::DDBLT_WAIT, &fx), pf::DD_OK);
    EXPECT_EQ(Peek(dst, 4, 5), 0xFFFFu);
    EXPECT_EQ(Peek(dst, 9, 7), 0xFFFFu);
    EXPECT_EQ(Peek(dst, 10, 7), 0u);
    EXPECT_EQ(Peek(dst, 9, 8), 0u);
    pf::RECT outside{30, 0, 33, 4};
    EXPECT_EQ(dst->Blt(&outside, nullptr, nullptr, pf::DDBLT_COLORFILL, &fx), pf::DDERR_INVALIDRECT);
    pf::RECT empty{30, 0, 30, 4};
    EXPECT_EQ(dst->Blt(&empty, nullptr, nullptr, pf::DDBLT_COLORFILL, &fx), pf::DD_OK);
    EXPECT_EQ(dst->Blt(&r, nullptr, nullptr, pf::DDBLT_COLORFILL, nullptr), pf::DDERR_INVALIDPARAMS);
}

TEST_F(Blits, StretchUsesExactNearestSteps) {
    // 16 source columns onto 24: destination column i takes column i * 16 / 24.
    pf::RECT from{0, 0, 16, 12};
    pf::RECT to{0, 0, 24, 5};
    ASSERT_EQ(dst->Blt(&to, src, &from, pf::DDBLT_WAIT, nullptr), pf::DD_OK);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 24; ++x) ASSERT_EQ(Peek(dst, x, y), PatternAt(x * 16 / 24, y * 12 / 5)) << x << "," << y;
    EXPECT_EQ(Peek(dst, 24, 0), 0u);
}

TEST_F(Blits, StretchRefusedWithoutStretchCaps) {
    pf::SetBltStretchCaps(false);
    pf::RECT to{0, 0, 8, 6};
    EXPECT_EQ(dst->Blt(&to, src, nullptr, pf::DDBLT_WAIT, nullptr), pf::DDERR_NOSTRETCHHW);
    pf::RECT same{0, 0, 16, 12};
    EXPECT_EQ(dst->Blt(&same, src, nullptr, pf::DDBLT_WAIT, nullptr), pf::DD_OK);
}

TEST_F(Blits, OverlappingCopyWithinOneSurface) {
    FillPattern(dst, 32, 24);
    pf::RECT r{0, 0, 20, 20};
    ASSERT_EQ(dst->BltFast(3, 2, dst, &r, pf::DDBLTFAST_WAIT), pf::DD_OK);
    EXPECT_EQ(Peek(dst, 3, 2), PatternAt(0, 0));
    EXPECT_EQ(Peek(dst, 22, 21), PatternAt(19, 19));
}

TEST_F(Blits, BusyLostAndMismatchedSurfacesAreRefused) {
    pf::DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    ASSERT_EQ(src->Lock(nullptr, &d, 0, nullptr), pf::DD_OK);
    EXPECT_EQ(dst->BltFast(0, 0, src, nullptr, 0), pf::DDERR_SURFACEBUSY);
    src->Unlock(nullptr);
    pf::LoseSurface(src);
    EXPECT_EQ(dst->BltFast(0, 0, src, nullptr, 0), pf::DDERR_SURFACELOST);
    EXPECT_EQ(dst->BltFast(0, 0, nullptr, nullptr, 0), pf::DDERR_INVALIDPARAMS);
    pf::SetDisplayLayout(pf::PixelLayout::Xrgb8888);
    pf::IDirectDrawSurface* wide = MakeSurface(dd, 4, 4);
    EXPECT_EQ(dst->BltFast(0, 0, wide, nullptr, 0), pf::DDERR_INVALIDPIXELFORMAT);
}

}  // namespace
