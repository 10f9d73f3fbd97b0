// Pens, brushes and shapes through device contexts, checked on the pixels.
#include <cmath>

#include "draw_fixture.h"
#include "platform/gdi.h"

using namespace draw_test;

namespace {

// Draws lines and shapes through device contexts on offscreen surfaces and compares the pixels
// with formulas or chosen points. Open sets the layout, makes a filled surface and hands out its
// context; the test selects its tools and draws; Close gives the context back and returns a
// snapshot. Pens and brushes passed through Keep live until the end of the test. The constants are
// the raw 565 values of full red, green and blue, so they fit only surfaces in that layout.
constexpr DWORD Red565 = 0xF800, Green565 = 0x07E0, Blue565 = 0x001F;

class GdiShapes : public ::testing::Test {
protected:
    void SetUp() override { dd = MakeDevice(); }
    void TearDown() override {
        for (HGDIOBJ o : objects) DeleteObject(o);
        dd->Release();
        // The layout isn't part of the device and would outlast it. The format test ends on a
        // 32-bit layout, which would otherwise carry over to later tests that expect 565.
        pf::SetDisplayLayout(pf::PixelLayout::Rgb565);
    }
    // A surface with its context out; the test's pen and brush selected.
    HDC Open(int w, int h, DWORD fill, pf::PixelLayout layout = pf::PixelLayout::Rgb565) {
        // Has to come before the surface is made, since an existing surface keeps its format.
        pf::SetDisplayLayout(layout);
        surface = MakeSurface(dd, w, h);
        FillColor(surface, fill);
        HDC dc = nullptr;
        EXPECT_EQ(surface->GetDC(&dc), DD_OK);
        return dc;
    }
    // The context must be returned before Take, which locks the surface. Only the surface of the
    // latest Open is reachable, so close one before opening the next.
    Snapshot Close(HDC dc) {
        surface->ReleaseDC(dc);
        return Take(surface);
    }
    // Returns its argument, so a creation can be nested inside SelectObject.
    HGDIOBJ Keep(HGDIOBJ o) {
        objects.push_back(o);
        return o;
    }

    IDirectDraw* dd = nullptr;
    IDirectDrawSurface* surface = nullptr;
    std::vector<HGDIOBJ> objects;
};

TEST_F(GdiShapes, LineToDrawsFromTheStartAndLeavesOutTheEndPoint) {
    struct Case {
        POINT from, to;
    };
    // Covers both horizontal directions, a vertical, two diagonals, a shallow line and a steep
    // one.
    const Case cases[] = {{{2, 3}, {12, 3}}, {{12, 3}, {2, 3}}, {{4, 1}, {4, 14}},  {{2, 2}, {12, 12}},
                          {{12, 2}, {2, 12}}, {{1, 1}, {14, 6}}, {{3, 13}, {8, 1}}};
    for (const Case& c : cases) {
        HDC dc = Open(16, 16, 0);
        SelectObject(dc, Keep(CreatePen(PS_SOLID, 1, RGB(255, 0, 0))));
        POINT previous{};
        MoveToEx(dc, c.from.x, c.from.y, nullptr);
        ASSERT_TRUE(LineTo(dc, c.to.x, c.to.y));
        // This move serves only to read the position LineTo left, which comes back as the previous
        // point.
        MoveToEx(dc, 0, 0, &previous);
        EXPECT_EQ(previous.x, c.to.x) << "the end is the current position";
        EXPECT_EQ(previous.y, c.to.y);
        Snapshot shot = Close(dc);
        const int dx = c.to.x - c.from.x, dy = c.to.y - c.from.y;
        // From (1, 1) to (14, 6) the axes differ by 13 and 5, giving 13 steps, so between 13 and
        // 13 + 4 = 17 pixels may be lit.
        const int steps = std::max(std::abs(dx), std::abs(dy));
        std::string at = std::to_string(c.from.x) + "," + std::to_string(c.from.y) + " to " +
                         std::to_string(c.to.x) + "," + std::to_string(c.to.y);
        EXPECT_EQ(shot.At(c.from.x, c.from.y), Red565) << at;
        EXPECT_EQ(shot.At(c.to.x, c.to.y), 0u) << at;
        long lit = 0;
        for (DWORD v : shot.pixels) lit += v == Red565;
        // One pixel per step of the longer axis, give or take a corner.
        EXPECT_GE(lit, steps) << at;
        EXPECT_LE(lit, steps + steps / 3) << at;
        // Every step of the longer axis has a pixel within one of the ideal line.
        const bool acrossX = std::abs(dx) >= std::abs(dy);
        // The loop stops before the last step, because the end point isn't drawn.
        for (int i = 0; i < steps; ++i) {
            double x = c.from.x + double(dx) * i / steps, y = c.from.y + double(dy) * i / steps;
            bool found = false;
            // The longer axis advances by whole pixels, so only the shorter one gets the
            // tolerance. From (3, 13) to (8, 1), step 6 is at x 5.5, y 7, and columns 5 to 7 of
            // row 7 are accepted.
            for (int k = -1; k <= 1; ++k) {
                int px = acrossX ? int(x) : int(std::floor(x + 0.5)) + k;
                int py = acrossX ? int(std::floor(y + 0.5)) + k : int(y);
                // The range tests come first because At doesn't check its arguments.
                found |= px >= 0 && py >= 0 && px < 16 && py < 16 && shot.At(px, py) == Red565;
            }
            EXPECT_TRUE(found) << at << " step " << i;
        }
    }
}

TEST_F(GdiShapes, WidePensDrawRoundEndedBands) {
    HDC dc = Open(60, 40, 0);
    SelectObject(dc, Keep(CreatePen(PS_SOLID, 5, RGB(0, 255, 0))));
    MoveToEx(dc, 10, 20, nullptr);
    LineTo(dc, 50, 20);
    Snapshot shot = Close(dc);
    // A width of 5 centred on row 20 covers rows 18 to 22.
    for (int y = 18; y <= 22; ++y) EXPECT_EQ(shot.At(30, y), Green565) << y;
    EXPECT_EQ(shot.At(30, 17), 0u);
    EXPECT_EQ(shot.At(30, 23), 0u);
    // The cap reaches two pixels beyond x = 50 on the middle row, while the corner two rows up
    // stays dark.
    EXPECT_EQ(shot.At(52, 20), Green565) << "round end past the end point";
    EXPECT_EQ(shot.At(52, 18), 0u) << "but not square";
}

TEST_F(GdiShapes, RectangleOutlinesWithThePenAndFillsWithTheBrush) {
    HDC dc = Open(16, 12, 0);
    SelectObject(dc, Keep(CreatePen(PS_SOLID, 1, RGB(255, 0, 0))));
    SelectObject(dc, Keep(CreateSolidBrush(RGB(0, 0, 255))));
    ASSERT_TRUE(Rectangle(dc, 2, 2, 10, 8));
    Snapshot shot = Close(dc);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            // Right and bottom are exclusive: the corner (10, 8) makes column 9 and row 7 the last
            // ones drawn.
            bool inside = x >= 2 && x < 10 && y >= 2 && y < 8;
            bool edge = inside && (x == 2 || x == 9 || y == 2 || y == 7);
            DWORD want = edge ? Red565 : inside ? Blue565 : 0;
            EXPECT_EQ(shot.At(x, y), want) << x << "," << y;
        }
    // Without a pen the fill is a pixel smaller each way; a hollow brush fills nothing.
    dc = Open(16, 12, 0);
    // With corners 2, 2 and 10, 8 the fill now ends at column 8 and row 6, which the checks at (9,
    // 6) and (8, 7) confirm.
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, Keep(CreateSolidBrush(RGB(0, 0, 255))));
    Rectangle(dc, 10, 8, 2, 2);  // corners in either order
    SelectObject(dc, GetStockObject(HOLLOW_BRUSH));
    SelectObject(dc, Keep(CreatePen(PS_SOLID, 1, RGB(255, 0, 0))));
    // Placed clear of the first rectangle, so both can be checked in one snapshot. Its outline
    // lies on columns 12 and 15.
    Rectangle(dc, 12, 1, 16, 11);
    shot = Close(dc);
    EXPECT_EQ(shot.At(2, 2), Blue565);
    EXPECT_EQ(shot.At(8, 6), Blue565);
    EXPECT_EQ(shot.At(9, 6), 0u);
    EXPECT_EQ(shot.At(8, 7), 0u);
    EXPECT_EQ(shot.At(12, 5), Red565);
    EXPECT_EQ(shot.At(13, 5), 0u) << "hollow";
    EXPECT_EQ(shot.At(15, 5), Red565);
}

// The diagonal cross over a picture: lines where x - y or x + y + 1 is a
// multiple of 8 (from the canvas's origin), gaps in the background colour or
// left as they were.
TEST_F(GdiShapes, DiagonalCrossWithOpaqueOrTransparentGaps) {
    // Neighbours across and down always differ, so a gap filled from the wrong place would show.
    // The largest value is 6 * 0x0841 = 0x3186, so none equals the red or green drawn over it.
    auto picture = [](int x, int y) { return DWORD(0x0841 * ((x + 3 * y) % 7)); };
    for (int mode : {OPAQUE, TRANSPARENT}) {
        HDC dc = Open(48, 48, 0);
        // Poke locks the surface, which can't be done while its context is out. The tools are
        // selected only after a new context is taken.
        surface->ReleaseDC(dc);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) Poke(surface, x, y, picture(x, y));
        ASSERT_EQ(surface->GetDC(&dc), DD_OK);
        SelectObject(dc, GetStockObject(NULL_PEN));
        SelectObject(dc, Keep(CreateHatchBrush(HS_DIAGCROSS, RGB(255, 0, 0))));
        SetBkColor(dc, RGB(0, 255, 0));
        SetBkMode(dc, mode);
        const POINT square[] = {{5, 5}, {45, 5}, {45, 45}, {5, 45}};
        ASSERT_TRUE(Polygon(dc, square, 4));
        Snapshot shot = Close(dc);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                bool inside = x >= 5 && x < 45 && y >= 5 && y < 45;
                // Pixel (10, 5) is on a line because 10 + 5 + 1 = 16, while (6, 5) gives 1 and 12
                // and falls in a gap. Negative differences work as well, since a multiple of 8
                // leaves remainder 0 either way.
                bool line = (x - y) % 8 == 0 || (x + y + 1) % 8 == 0;
                DWORD want = !inside ? picture(x, y)
                             : line  ? Red565
                                     : (mode == OPAQUE ? Green565 : picture(x, y));
                EXPECT_EQ(shot.At(x, y), want) << x << "," << y << " mode " << mode;
            }
    }
}

TEST_F(GdiShapes, PolygonsFillByTheEvenOddRuleAndOutlineThroughTheCorners) {
    HDC dc = Open(40, 40, 0);
    SelectObject(dc, Keep(CreatePen(PS_SOLID, 1, RGB(255, 0, 0))));
    SelectObject(dc, Keep(CreateSolidBrush(RGB(0, 0, 255))));
    // The corners are listed so that the edges cross. Going right from (20, 21) two edges are met,
    // near x 26 and 29, so the centre is outside; from (20, 8) only one is met, so that point is
    // filled.
    const POINT star[] = {{20, 2}, {31, 36}, {2, 14}, {38, 14}, {9, 36}};
    ASSERT_TRUE(Polygon(dc, star, 5));
    EXPECT_FALSE(Polygon(dc, star, 1));
    EXPECT_FALSE(Polygon(dc, nullptr, 5));
    Snapshot shot = Close(dc);
    EXPECT_EQ(shot.At(20, 21), 0u) << "the centre is crossed twice";
    EXPECT_EQ(shot.At(20, 8), Blue565) << "a point";
    for (const POINT& p : star) EXPECT_EQ(shot.At(p.x, p.y), Red565) << p.x << "," << p.y;
    EXPECT_EQ(shot.At(0, 0), 0u);
}

TEST_F(GdiShapes, PolyBezierRunsFromTheFirstPointToTheLast) {
    HDC dc = Open(64, 40, 0);
    SelectObject(dc, Keep(CreatePen(PS_SOLID, 1, RGB(255, 0, 0))));
    // At the midpoint y is (36 + 3 * 4 + 3 * 4 + 36) / 8 = 12 and x is (4 + 12 + 180 + 60) / 8 =
    // 32.
    const POINT arch[] = {{4, 36}, {4, 4}, {60, 4}, {60, 36}};
    // Seven points make two curves that share the fourth point. The second has all its points at
    // (60, 38), so a curve of no length must be accepted and add nothing beyond x = 60.
    const POINT straight[] = {{4, 38}, {20, 38}, {40, 38}, {60, 38}, {60, 38}, {60, 38}, {60, 38}};
    EXPECT_FALSE(PolyBezier(dc, arch, 3));
    EXPECT_FALSE(PolyBezier(dc, straight, 5)) << "1 + 3n points";
    ASSERT_TRUE(PolyBezier(dc, arch, 4));
    ASSERT_TRUE(PolyBezier(dc, straight, 7));
    Snapshot shot = Close(dc);
    EXPECT_EQ(shot.At(4, 36), Red565);
    EXPECT_EQ(shot.At(60, 36), Red565);
    EXPECT_EQ(shot.At(32, 12), Red565) << "the top: 36 - 0.75 * 32";
    EXPECT_EQ(shot.At(32, 11), 0u);
    EXPECT_EQ(shot.At(32, 20), 0u);
    // Unlike LineTo, the curve includes its last point.
    for (int x = 4; x <= 60; ++x) EXPECT_EQ(shot.At(x, 38), Red565) << x;
    EXPECT_EQ(shot.At(61, 38), 0u);
}

TEST_F(GdiShapes, EveryPixelFormatGetsTheSameShapes) {
    auto draw = [&](pf::PixelLayout layout) {
        HDC dc = Open(40, 40, 0, layout);
        SelectObject(dc, Keep(CreatePen(PS_SOLID, 3, RGB(255, 255, 255))));
        SelectObject(dc, Keep(CreateHatchBrush(HS_DIAGCROSS, RGB(255, 0, 0))));
        SetBkColor(dc, RGB(0, 0, 255));
        const POINT triangle[] = {{3, 3}, {36, 8}, {12, 36}};
        Polygon(dc, triangle, 3);
        MoveToEx(dc, 0, 39, nullptr);
        LineTo(dc, 39, 20);
        HDC probe = dc;
        std::vector<COLORREF> colours;
        // GetPixel returns colours in one common form, so layouts with different raw values can be
        // compared. The channels drawn are either 0 or 255, which lose nothing at 5 or 6 bits. The
        // reading needs the context and so comes before Close.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) colours.push_back(GetPixel(probe, x, y));
        Close(dc);
        return colours;
    };
    std::vector<COLORREF> reference = draw(pf::PixelLayout::Rgb565);
    for (pf::PixelLayout layout : {pf::PixelLayout::Rgb555, pf::PixelLayout::Rgb888, pf::PixelLayout::Xrgb8888})
        EXPECT_EQ(draw(layout), reference) << int(layout);
}

// The null pen, and the pen styles and hatches that are not built (dashes,
// dots, the inside frame; the hatches but the diagonal cross), draw nothing:
// no line, no fill, and never the context's earlier pen or brush.
TEST_F(GdiShapes, ObjectsThatAreNotOfferedDrawNothing) {
    const struct {
        int penStyle, hatch;  // hatch -1: the null brush
    } cases[] = {{PS_NULL, -1}, {1, -1}, {2, -1}, {3, -1}, {4, -1}, {6, -1}, {PS_NULL, HS_HORIZONTAL},
                 {PS_NULL, HS_VERTICAL}, {PS_NULL, HS_FDIAGONAL}, {PS_NULL, HS_BDIAGONAL}, {PS_NULL, HS_CROSS}};
    for (const auto& c : cases) {
        HDC dc = Open(8, 8, 0x1234);
        HGDIOBJ pen = Keep(CreatePen(c.penStyle, 1, RGB(255, 0, 0)));
        HGDIOBJ brush = c.hatch < 0 ? GetStockObject(NULL_BRUSH) : Keep(CreateHatchBrush(c.hatch, RGB(0, 255, 0)));
        EXPECT_NE(pen, nullptr) << c.penStyle;
        EXPECT_NE(brush, nullptr) << c.hatch;
        SelectObject(dc, pen);
        SelectObject(dc, brush);
        MoveToEx(dc, 0, 0, nullptr);
        EXPECT_TRUE(LineTo(dc, 7, 7));
        EXPECT_TRUE(Rectangle(dc, 1, 1, 7, 7));
        Snapshot shot = Close(dc);
        for (DWORD v : shot.pixels) ASSERT_EQ(v, 0x1234u) << c.penStyle << " " << c.hatch;
    }
    HDC window = GetDC(nullptr);
    EXPECT_FALSE(LineTo(window, 3, 3));
    EXPECT_FALSE(Rectangle(window, 0, 0, 3, 3));
    ReleaseDC(nullptr, window);
}

// Far-off points are cut where nothing shows; the part on the surface keeps its slope.
TEST_F(GdiShapes, FarOffPointsKeepTheVisiblePart) {
    HDC dc = Open(16, 16, 0);
    SelectObject(dc, Keep(CreatePen(PS_SOLID, 1, RGB(255, 0, 0))));
    // The line passes through the origin with a slope of one half, so it crosses the surface at
    // (x, x / 2). A cut that rounded the slope would move it off these pixels.
    MoveToEx(dc, -20000000, -10000000, nullptr);
    LineTo(dc, 20000000, 10000000);
    Snapshot line = Close(dc);
    for (int x = 0; x < 16; ++x) {
        EXPECT_EQ(line.At(x, x / 2), Red565) << x;
        EXPECT_EQ(line.At(x, x / 2 + 2), 0u) << x;
    }
    dc = Open(16, 16, 0);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, Keep(CreateSolidBrush(RGB(0, 0, 255))));
    // Two corners are 4000000000 apart, more than a signed 32-bit value can hold, so edge
    // arithmetic needs a wider type.
    const POINT huge[] = {{-2000000000, -2000000000}, {2000000000, -2000000000}, {0, 2000000000}};
    EXPECT_TRUE(Polygon(dc, huge, 3));
    // The loop binds to a member of the returned snapshot, which keeps the whole snapshot alive
    // until the loop ends.
    for (DWORD v : Close(dc).pixels) ASSERT_EQ(v, Blue565) << "the whole surface is inside";
}

}  // namespace
