#include "el/fonts/prop_font.h"

#include <climits>

#include "el/draw/raster.h"
#include "el/fonts/big_font.h"
#include "el/fonts/fonts_internal.h"

int PropFontObject = 0;
int PropFontScale = 0;

const int PropLetterEdges[27] = {0,   27,  53,  80,  108, 128, 147, 173, 200,
                                 212, 230, 256, 274, 308, 334, 360, 384, 410,
                                 435, 459, 483, 506, 532, 569, 591, 615, 634};
const int PropPunctuationEdges[21] = {0,   6,   20,  29,  49,  73,  93,  117, 140, 166, 192,
                                      216, 237, 263, 289, 299, 309, 335, 361, 386, 411};

namespace {

constexpr int Cell = 40;
constexpr int BlankAdvance = 20;

struct Glyph {
    int left = 0, right = 0, top = 0;
    bool drawn = false;
};

// The digit 0 has code 48, so it takes entries 4 and 5 of the second table: left 49, right 73, top
// 45. Other codes return the default glyph, whose drawn flag is false.
Glyph GlyphOf(unsigned char ch) {
    if (ch >= 'A' && ch <= 'Z') return {PropLetterEdges[ch - 'A'], PropLetterEdges[ch - 'A' + 1], 0, true};
    if (ch >= 44 && ch <= 63)
        return {PropPunctuationEdges[ch - 44], PropPunctuationEdges[ch - 44 + 1], PropGlyphHeight, true};
    return {};
}

}  // namespace

void PropFont(int x, int y, const char* text, int count, int mode) {
    if (mode < 0) mode = 0;
    CopyFontText(text);
    // Wider than int, so that a huge pitch cannot overflow the sum before it is tested against
    // INT_MAX.
    long long pen = 0;
    int centring = 0;
    for (int i = 0; i < count && i < FontTextSize && FontText[i] != 0; ++i) {
        if (x + pen > INT_MAX) break;  // everything further is off any screen
        int advance = mode == 0 ? BlankAdvance : mode == 1 ? Cell : mode;
        const Glyph g = GlyphOf(static_cast<unsigned char>(FontText[i]));
        if (g.drawn) {
            const int width = g.right - g.left;
            advance = width;
            if (mode > 0) centring = (Cell - width) / 2;
            const int bottom = g.top + PropGlyphHeight;
            if (PropFontScale > 0) {
                const long long s = PropFontScale;
                // Width and centring scale by s / 40. In mode 1 an I, 12 wide, with s = 80 is
                // shifted by 14 * 80 / 40 = 28 and drawn 24 wide and 80 high.
                centring = int((Cell - width) / 2 * s / Cell);
                elDraw::PutStretch(int(x + pen + centring), y, PropFontObject, g.left, g.top,
                                   g.right, bottom, int(s * width / Cell), int(s));
            } else {
                DrawGlyph(int(x + pen + centring), y, PropFontObject, g.left, g.top, g.right, bottom);
            }
        }
        // A fixed pitch replaces the glyph's width here, which leaves the width as the advance in
        // mode 0.
        if (mode == 1) advance = Cell;
        else if (mode > 1) advance = mode;
        pen += advance;
    }
    FadeLevel = 10.0f;
    PropFontScale = 0;
}
