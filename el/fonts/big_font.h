/// @file
/// The big sprite font (capitals in 60 x 60 cells, digits 40 wide), drawn at
/// the fade level (el/draw/fade_level.h), and the text buffer the fonts share.
#pragma once
#include "el/draw/fade_level.h"

/// The fonts copy their text here and draw from it: at most 31 characters.
constexpr int FontTextSize = 32;
/// The shared text buffer.
extern char FontText[FontTextSize];

/// Object numbers of the letter picture (360 x 300: letter k at
/// (60 (k mod 6), 60 (k div 6))) and the digit picture (440 x 64: digit d in
/// the 40 x 60 cell at x = 40 d; the sparkle at (0, 60)).
extern int LetterObject;
/// The digit picture's object number (see LetterObject).
extern int DigitObject;

/// Draws at most count characters of text from (x, y), stopping at its end.
/// Capitals advance 60, digits 40; a blank, and any character without a glyph,
/// draws nothing and advances 60. FadeLevel is 10.0 afterwards.
void BigFont(int x, int y, const char* text, int count);
