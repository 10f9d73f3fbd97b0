#include "el/fonts/big_font.h"

#include <climits>

#include "el/draw/blit.h"
#include "el/draw/soft_blit.h"
#include "el/fonts/fonts_internal.h"
#include "el/system/sjis_text.h"

char FontText[FontTextSize] = {};
int LetterObject = 0;
int DigitObject = 0;

namespace {

constexpr int LetterCell = 60;
constexpr int DigitWidth = 40;
constexpr int DigitHeight = 60;

// The glyph of ch at (x, y); returns the pen's advance.
int DrawCharacter(long long x, int y, unsigned char ch) {
    if (ch >= 'A' && ch <= 'Z') {
        const int k = ch - 'A';
        // The sheet has six letters to a row: H is k = 7, so its cell starts at (60, 60).
        const int left = LetterCell * (k % 6), top = LetterCell * (k / 6);
        DrawGlyph(int(x), y, LetterObject, left, top, left + LetterCell, top + LetterCell);
        return LetterCell;
    }
    if (ch >= '0' && ch <= '9') {
        const int left = DigitWidth * (ch - '0');
        DrawGlyph(int(x), y, DigitObject, left, 0, left + DigitWidth, DigitHeight);
        return DigitWidth;
    }
    return LetterCell;  // a blank, or a character without a glyph
}

}  // namespace

void CopyFontText(const char* text) {
    // Emptied first, so a null text leaves an empty string and AppendSjis starts from nothing.
    FontText[0] = 0;
    if (text) elSystem::AppendSjis(FontText, FontTextSize, text);
}

void DrawGlyph(int x, int y, int object, int left, int top, int right, int bottom) {
    if (FadeLevel == 10.0f) elDraw::Put(x, y, object, left, top, right, bottom);
    else elDraw::PutBright(x, y, FadeLevel / 10, object, left, top, right, bottom);
}

void BigFont(int x, int y, const char* text, int count) {
    CopyFontText(text);
    // Wider than int, so adding the last advance cannot overflow; the check in the loop keeps the
    // narrowing in DrawCharacter exact.
    long long pen = x;
    for (int i = 0; i < count && i < FontTextSize && FontText[i] != 0; ++i) {
        if (pen > INT_MAX) break;  // everything further is off any screen
        pen += DrawCharacter(pen, y, static_cast<unsigned char>(FontText[i]));
    }
    FadeLevel = 10.0f;
}
