// The big sprite font (capitals in 60 x 60 cells, digits 40 wide), the fade
// level every text operation takes its brightness from, and the text buffer
// the fonts share.
#pragma once

// Brightness of the next text drawn, 0 (black) to 10 (unchanged). Exactly 10.0
// draws with the plain keyed blit, any other value with the brightness blit at
// FadeLevel / 10. Every text operation sets it back to 10.0 when it has drawn.
extern float FadeLevel;

// The fonts copy their text here and draw from it: at most 31 characters.
constexpr int FontTextSize = 32;
extern char FontText[FontTextSize];
// Copies text (null counts as empty) into FontText, cut to 31 bytes without
// splitting a two-byte Shift-JIS character.
void CopyFontText(const char* text);

// Object numbers of the letter picture (360 x 300: letter k at
// (60 (k mod 6), 60 (k div 6))) and the digit picture (440 x 64: digit d in
// the 40 x 60 cell at x = 40 d; the sparkle at (0, 60)).
extern int LetterObject;
extern int DigitObject;

// The glyph rule shared by the fonts: the plain keyed blit at FadeLevel 10.0,
// otherwise the brightness blit with the factor FadeLevel / 10.
void DrawGlyph(int x, int y, int object, int left, int top, int right, int bottom);

// Draws at most count characters of text from (x, y), stopping at its end.
// Capitals advance 60, digits 40; a blank, and any character without a glyph,
// draws nothing and advances 60. FadeLevel is 10.0 afterwards.
void BigFont(int x, int y, const char* text, int count);

namespace elDraw {
// Above 10 becomes 10; below 0, or not a number, becomes 0.
void ClampFadeLevel();
}  // namespace elDraw
