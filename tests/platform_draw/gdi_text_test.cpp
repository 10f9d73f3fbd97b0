// Fonts and text through device contexts, checked on the pixels.
#include <set>

#include "draw_fixture.h"
#include "platform/gdi.h"
#include "tests/support/ink.h"

using namespace draw_test;

namespace {

// Draws text through a surface's context, releases the context, takes a snapshot of the pixels and
// reduces it to an Ink: the box, count and set of values that differ from the background. The
// fixture's helpers make the filled surface and the font, and Written chains the whole path for
// tests that compare fonts. The display layout is a setting shared beyond one test, so TearDown
// puts 565 back. Lengths passed with the text are in bytes, two for each Japanese character.
constexpr const char* Gothic = "標準ゴシック";
constexpr const char* Mincho = "標準明朝";
constexpr const char* Paragraph =
    "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじめじめした所で"
    "ニャーニャー泣いていた事だけは記憶している。";

// The leading :: is needed: inside this namespace the plain name finds this wrapper and hides the
// shared helper. The background is a raw pixel value in the surface's own layout, and should be
// the value the surface was filled with.
Ink InkOf(const Snapshot& shot, DWORD background) {
    return ::InkOf(shot.width, shot.height, background, [&](int x, int y) { return shot.At(x, y); });
}

class GdiText : public ::testing::Test {
protected:
    void SetUp() override { dd = MakeDevice(); }
    // Fonts go first, then the device; the layout is reset last so that a test which chose another
    // depth does not change what the next one draws on.
    void TearDown() override {
        for (HGDIOBJ f : fonts) DeleteObject(f);
        dd->Release();
        pf::SetDisplayLayout(pf::PixelLayout::Rgb565);
    }

    // Sets the display layout before making the surface, and leaves it set until the next call. A
    // call without a layout therefore returns to 565. The fill is a raw pixel value, not a
    // COLORREF.
    IDirectDrawSurface* Surface(int w, int h, DWORD fill, pf::PixelLayout layout = pf::PixelLayout::Rgb565) {
        pf::SetDisplayLayout(layout);
        IDirectDrawSurface* s = MakeSurface(dd, w, h);
        FillColor(s, fill);
        return s;
    }
    // Every handle made here is recorded in fonts, so a test can pass the result straight to
    // SelectObject without keeping it. The escapement is in tenths of a degree.
    HFONT Font(LONG height, const char* face = Gothic, LONG weight = FW_NORMAL, BYTE italic = 0,
               BYTE underline = 0, LONG escapement = 0) {
        LOGFONT lf{};
        lf.lfHeight = height;
        lf.lfWeight = weight;
        lf.lfItalic = italic;
        lf.lfUnderline = underline;
        lf.lfEscapement = escapement;
        lf.lfCharSet = SHIFTJIS_CHARSET;
        // Copies at most LF_FACESIZE - 1 bytes into a zeroed structure, so the name stays
        // terminated even when it is cut.
        std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
        HFONT f = CreateFontIndirect(&lf);
        fonts.push_back(f);
        return f;
    }
    // TextOut onto a fresh black 565 surface in white, transparent.
    Snapshot Written(HFONT font, const char* text, int w = 320, int h = 64) {
        IDirectDrawSurface* s = Surface(w, h, 0);
        HDC dc;
        EXPECT_EQ(s->GetDC(&dc), DD_OK);
        SelectObject(dc, font);
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        EXPECT_TRUE(TextOut(dc, 4, 4, text, int(std::strlen(text))));
        // The context goes back before Take reads the pixels, since a surface with a context out
        // cannot be locked.
        s->ReleaseDC(dc);
        return Take(s);
    }

    IDirectDraw* dd = nullptr;
    // Owned by the fixture and deleted in TearDown; a font created without Font() has to be
    // deleted by its test.
    std::vector<HGDIOBJ> fonts;
};

TEST_F(GdiText, TextOutOn16BitsPaintsTheCellThenTheInkInExactlyTwoColours) {
    IDirectDrawSurface* s = Surface(320, 40, 0x0000);
    HDC dc;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    SelectObject(dc, Font(20));
    // The setters return the previous colour, so these two lines also pin the defaults: black text
    // on a white background.
    EXPECT_EQ(SetTextColor(dc, RGB(255, 255, 255)), RGB(0, 0, 0));
    EXPECT_EQ(SetBkColor(dc, RGB(0, 0, 255)), RGB(255, 255, 255));
    const char* text = "日本語のテキスト gyp";
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32(dc, text, int(std::strlen(text)), &size));
    EXPECT_EQ(size.cy, 20) << "a positive height is the cell";
    // Eight full-width characters at no less than 18 pixels each, before the blank and the Latin
    // letters add their share.
    EXPECT_GT(size.cx, 8 * 18);
    ASSERT_TRUE(TextOut(dc, 10, 8, text, int(std::strlen(text))));
    s->ReleaseDC(dc);

    Snapshot shot = Take(s);
    // The background mode is left at its opaque default, so the blue cell counts as ink too and
    // the box is the cell itself, not the outline of the glyphs.
    Ink ink = InkOf(shot, 0x0000);
    EXPECT_EQ(ink.box.left, 10);
    EXPECT_EQ(ink.box.top, 8);
    EXPECT_EQ(ink.box.right, 10 + size.cx);
    EXPECT_EQ(ink.box.bottom, 8 + 20) << "descenders inside the cell";
    EXPECT_EQ(ink.values, (std::set<DWORD>{0xFFFF, 0x001F})) << "no antialiasing on 16 bits";
    long white = 0;
    // Counts stroke pixels alone; the box and the two values would say little about whether whole
    // glyphs were drawn.
    for (DWORD v : shot.pixels) white += v == 0xFFFF;
    EXPECT_GT(white, 300);
}

TEST_F(GdiText, TransparentModeLeavesThePictureBetweenTheStrokes) {
    IDirectDrawSurface* s = Surface(200, 40, 0x1234);
    HDC dc;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    SelectObject(dc, Font(24, Mincho));
    SetTextColor(dc, RGB(255, 0, 0));
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    // A refused mode must leave TRANSPARENT in force: an opaque cell would add the default white
    // to the values checked below.
    EXPECT_EQ(SetBkMode(dc, 7), 0) << "not a mode";
    // Three characters, six bytes.
    ASSERT_TRUE(TextOut(dc, 2, 2, "明朝体", 6));
    s->ReleaseDC(dc);
    Ink ink = InkOf(Take(s), 0x1234);
    EXPECT_EQ(ink.values, (std::set<DWORD>{0xF800}));
    EXPECT_GT(ink.count, 50);
}

TEST_F(GdiText, DeeperSurfacesSmoothTheEdges) {
    for (pf::PixelLayout layout : {pf::PixelLayout::Xrgb8888, pf::PixelLayout::Rgb888}) {
        IDirectDrawSurface* s = Surface(200, 40, 0, layout);
        HDC dc;
        ASSERT_EQ(s->GetDC(&dc), DD_OK);
        SelectObject(dc, Font(24));
        SetTextColor(dc, RGB(255, 255, 255));
        SetBkMode(dc, TRANSPARENT);
        TextOut(dc, 2, 2, "滑らか", 6);
        s->ReleaseDC(dc);
        Ink ink = InkOf(Take(s), 0);
        EXPECT_TRUE(ink.values.count(0xFFFFFF));
        // The set leaves out the background, so this asks for white and at least four shades
        // between it and black.
        EXPECT_GT(ink.values.size(), 4u) << "greys at the edges";
    }
}

TEST_F(GdiText, FiveFiveFiveSurfacesGetTheTextColourUnsmoothed) {
    IDirectDrawSurface* s = Surface(200, 40, 0, pf::PixelLayout::Rgb555);
    HDC dc;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    SelectObject(dc, Font(24));
    SetTextColor(dc, RGB(0, 255, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOut(dc, 2, 2, "緑の字", 6);
    s->ReleaseDC(dc);
    // Green has five bits here, 31 << 5 = 0x03E0; the 565 form would be 0x07E0. A single value
    // also shows that no edge was blended.
    EXPECT_EQ(InkOf(Take(s), 0).values, (std::set<DWORD>{0x03E0}));
}

TEST_F(GdiText, FontsFollowTheirDescription) {
    const char* text = "永字八法 Ag";
    Snapshot gothic = Written(Font(24), text);
    EXPECT_EQ(Written(Font(24, ""), text), gothic) << "an empty face name is the Gothic face";
    EXPECT_NE(Written(Font(24, Mincho), text), gothic);
    EXPECT_GT(InkOf(Written(Font(24, Gothic, FW_BOLD), text), 0).count, InkOf(gothic, 0).count * 6 / 5);
    EXPECT_EQ(Written(Font(24, Gothic, FW_DONTCARE), text), gothic) << "weight 0 is the normal weight";
    EXPECT_NE(Written(Font(24, Gothic, FW_NORMAL, 1), text), gothic) << "italic";
    // Underlined: a row of ink as wide as the text, inside the cell (rows 4..27).
    Ink plain = InkOf(gothic, 0), under = InkOf(Written(Font(24, Gothic, FW_NORMAL, 0, 1), text), 0);
    EXPECT_GT(under.count, plain.count + plain.Width() / 2);
    EXPECT_GE(under.Width(), plain.Width());
    EXPECT_LE(under.box.bottom, 28);
    // Cell heights: positive heights are the cell; negative ones the em size,
    // a little smaller than the IPA faces' cell.
    IDirectDrawSurface* s = Surface(8, 8, 0);
    HDC dc;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    for (LONG height : {12, 16, 33, -12, -40}) {
        SelectObject(dc, Font(height));
        SIZE size{};
        ASSERT_TRUE(GetTextExtentPoint32(dc, "字", 2, &size));
        if (height > 0) EXPECT_EQ(size.cy, height);
        else EXPECT_TRUE(size.cy >= -height && size.cy <= -height * 21 / 20 + 1) << size.cy;
        EXPECT_NEAR(size.cx, std::abs(height), std::abs(height) / 8 + 1) << "a full-width character";
    }
    s->ReleaseDC(dc);
}

TEST_F(GdiText, EscapementTurnsTheTextCounterClockwise) {
    const char* text = "縦に回る文字";
    IDirectDrawSurface* s = Surface(100, 200, 0);
    HDC dc;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    // 900 tenths of a degree is a quarter turn, so the text reads upwards.
    SelectObject(dc, Font(20, Gothic, FW_NORMAL, 0, 0, 900));
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkColor(dc, RGB(0, 0, 255));
    // The point given is the top left corner of the unturned cell; after the turn it is the lower
    // left corner, with the text running up from it.
    TextOut(dc, 30, 180, text, int(std::strlen(text)));
    s->ReleaseDC(dc);
    Ink ink = InkOf(Take(s), 0);
    // The cell runs up from (30, 180) by the text's width and right by its height.
    EXPECT_EQ(ink.box.left, 30);
    EXPECT_EQ(ink.box.right, 50);
    EXPECT_EQ(ink.box.bottom, 180);
    // Six full-width characters of 20 pixels take 120, so the top is at 60, well inside the
    // surface.
    EXPECT_EQ(ink.box.top, 180 - 6 * 20);
    // The opaque cell turns with the glyphs, and turning brings in no blended values.
    EXPECT_EQ(ink.values, (std::set<DWORD>{0xFFFF, 0x001F}));
}

TEST_F(GdiText, DrawTextWrapsJapaneseBetweenCharactersAndLatinAtBlanks) {
    IDirectDrawSurface* s = Surface(320, 240, 0);
    HDC dc;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    SelectObject(dc, Font(16));
    SetTextColor(dc, RGB(255, 255, 255));
    SetBkMode(dc, TRANSPARENT);
    // The rectangle starts with no height; DT_CALCRECT fills in the bottom and draws nothing. The
    // width of 100 has room for six characters of 16.
    RECT measured{20, 10, 120, 10};
    int height = DrawText(dc, Paragraph, -1, &measured, DT_NOPREFIX | DT_CALCRECT | DT_WORDBREAK);
    EXPECT_GT(height, 16) << "taller than one line";
    // The height is a whole number of 16-pixel lines.
    EXPECT_EQ(height % 16, 0);
    EXPECT_EQ(measured.bottom, 10 + height);
    EXPECT_LE(measured.right, 120);
    EXPECT_GE(measured.right, 120 - 16) << "lines filled to within a character";
    // Drawn without clipping, so a line too long would show past the edge.
    RECT box{20, 10, 120, 230};
    // Measuring and drawing have to break the lines alike, so the same flags without DT_CALCRECT
    // must return the same height.
    EXPECT_EQ(DrawText(dc, Paragraph, -1, &box, DT_NOPREFIX | DT_WORDBREAK | DT_NOCLIP), height);
    s->ReleaseDC(dc);
    Ink ink = InkOf(Take(s), 0);
    EXPECT_GE(ink.box.left, 20);
    EXPECT_LE(ink.box.right, 120);
    EXPECT_LE(ink.box.bottom, 10 + height);
    // Ink below the start of the last 16 rows can come from the last line alone.
    EXPECT_GT(ink.box.bottom, 10 + height - 16) << "the last line is drawn";

    // Latin wraps at the blank: the second word starts the second line.
    IDirectDrawSurface* l = Surface(320, 80, 0);
    ASSERT_EQ(l->GetDC(&dc), DD_OK);
    SelectObject(dc, Font(16));
    SIZE first{};
    GetTextExtentPoint32(dc, "wrapping ", 9, &first);
    // Wide enough for the first word and its blank, but with 8 pixels left over the second word
    // has to move down: two lines, 32 pixels.
    RECT narrow{0, 0, first.cx + 8, 80};
    EXPECT_EQ(DrawText(dc, "wrapping words", -1, &narrow, DT_NOPREFIX | DT_WORDBREAK), 32);
    RECT wide{0, 0, 300, 80};
    EXPECT_EQ(DrawText(dc, "wrapping words", -1, &wide, DT_NOPREFIX | DT_WORDBREAK | DT_CALCRECT), 16);
    RECT lines{0, 0, 300, 80};
    // No DT_WORDBREAK here, so the three lines come from the breaks in the text; the pair \r\n
    // counts as one break, otherwise the height would be 64.
    EXPECT_EQ(DrawText(dc, "one\ntwo\r\nthree", -1, &lines, DT_NOPREFIX | DT_CALCRECT), 48)
        << "line breaks end lines";
    l->ReleaseDC(dc);
}

TEST_F(GdiText, DrawTextAlignsAndClipsToTheRectangle) {
    struct Case {
        UINT align;
        int expectLeft;  // where the ink starts, give or take the glyph's bearing
    };
    // The centred and right-aligned positions depend on the text's width, so it is measured first
    // with the same font height.
    IDirectDrawSurface* probe = Surface(8, 8, 0);
    HDC dc;
    ASSERT_EQ(probe->GetDC(&dc), DD_OK);
    SelectObject(dc, Font(20));
    SIZE size{};
    GetTextExtentPoint32(dc, "揃え", 4, &size);
    probe->ReleaseDC(dc);
    // The rectangle spans 40 to 240. A text 40 wide would start at 40, 120 and 200 for the three
    // alignments.
    const Case cases[] = {{DT_LEFT, 40}, {DT_CENTER, 40 + (200 - size.cx) / 2}, {DT_RIGHT, 240 - size.cx}};
    for (const Case& c : cases) {
        IDirectDrawSurface* s = Surface(280, 60, 0);
        ASSERT_EQ(s->GetDC(&dc), DD_OK);
        SelectObject(dc, Font(20));
        SetBkColor(dc, RGB(0, 0, 255));  // opaque: the cell shows exactly
        RECT r{40, 10, 240, 50};
        DrawText(dc, "揃え", -1, &r, DT_NOPREFIX | DT_WORDBREAK | c.align);
        s->ReleaseDC(dc);
        Ink ink = InkOf(Take(s), 0);
        EXPECT_EQ(ink.box.left, c.expectLeft) << c.align;
        EXPECT_EQ(ink.box.right, c.expectLeft + size.cx) << c.align;
        EXPECT_EQ(ink.box.top, 10);
    }
    // A paragraph in a short box changes nothing outside it.
    IDirectDrawSurface* s = Surface(200, 100, 0);
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    SelectObject(dc, Font(16));
    SetTextColor(dc, RGB(255, 255, 255));
    // Room for exactly two lines of 16, with 80 pixels across.
    RECT r{30, 20, 110, 52};
    // The result is the height of the whole paragraph, including the lines that the box cuts off.
    EXPECT_GT(DrawText(dc, Paragraph, -1, &r, DT_NOPREFIX | DT_WORDBREAK), 32);
    s->ReleaseDC(dc);
    Ink ink = InkOf(Take(s), 0);
    EXPECT_GE(ink.box.left, 30);
    EXPECT_GE(ink.box.top, 20);
    EXPECT_LE(ink.box.right, 110);
    // Ink reaches the last row of the box and goes no further.
    EXPECT_EQ(ink.box.bottom, 52);
}

TEST_F(GdiText, BadArgumentsDrawNothing) {
    IDirectDrawSurface* s = Surface(40, 20, 0x1111);
    HDC dc;
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    RECT r{0, 0, 40, 20};
    EXPECT_FALSE(TextOut(dc, 0, 0, nullptr, 3));
    EXPECT_FALSE(TextOut(dc, 0, 0, "ab", -1));
    // A count of zero is valid and succeeds without drawing, unlike the null text and the negative
    // count above.
    EXPECT_TRUE(TextOut(dc, 0, 0, "ab", 0));
    // -1 is the one negative count with a meaning, namely text up to its terminator; -2 is
    // refused.
    EXPECT_EQ(DrawText(dc, "ab", -2, &r, 0), 0);
    EXPECT_EQ(DrawText(dc, "ab", -1, nullptr, 0), 0);
    EXPECT_EQ(DrawText(dc, "", -1, &r, DT_WORDBREAK), 0);
    // A broken Shift-JIS byte and a face name that fills the whole field.
    LOGFONT lf{};
    lf.lfHeight = 12;
    // All LF_FACESIZE bytes are set, leaving no terminator, so the name has to end with the field.
    std::memset(lf.lfFaceName, 'X', LF_FACESIZE);
    HFONT odd = CreateFontIndirect(&lf);
    SelectObject(dc, odd);
    // 0x82 opens a two-byte character, and the count of 1 leaves out its second byte.
    EXPECT_TRUE(TextOut(dc, 0, 0, "\x82", 1));
    EXPECT_EQ(CreateFontIndirect(nullptr), nullptr);
    // A line far wider than any surface draws its beginning.
    std::string wide(6000, 'W');
    SetBkColor(dc, RGB(0, 0, 255));
    EXPECT_TRUE(TextOut(dc, 0, 4, wide.c_str(), int(wide.size())));
    s->ReleaseDC(dc);
    // Deleted after the context that had it selected is released; it is not in fonts, so TearDown
    // does not touch it.
    DeleteObject(odd);
    Snapshot shot = Take(s);
    EXPECT_EQ(shot.At(0, 4), 0x001Fu);
    // The 12-pixel cell starts at row 4 and ends with row 15, so row 16 keeps the fill. Column 39
    // is the last, which shows the long line was cut at the edge instead of being dropped.
    EXPECT_EQ(shot.At(39, 15), 0x001Fu);
    EXPECT_EQ(shot.At(39, 16), 0x1111u);
    HDC window = GetDC(nullptr);
    EXPECT_FALSE(TextOut(window, 0, 0, "ab", 2)) << "no pixels behind a window's context";
    RECT m{0, 0, 100, 100};
    // No font has been selected, so 16 is the line height of the default one.
    EXPECT_EQ(DrawText(window, "ab", -1, &m, DT_CALCRECT), 16) << "measuring needs no pixels";
    ReleaseDC(nullptr, window);
}

}  // namespace
