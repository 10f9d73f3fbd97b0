/// @file
/// The proportional sprite font: 45-pixel capitals (row 0 of its picture) and
/// the characters from comma to question mark (row 1), each spanning from its
/// table entry to the next, drawn proportionally or at a fixed pitch, dimmed by
/// FadeLevel or scaled.
#pragma once

/// Object number of the font's picture (the library's sample propfont.bmp is one).
extern int PropFontObject;
/// 0: glyphs at their own size; s > 0: the next call draws them s pixels high.
/// Every call sets it back to 0.
extern int PropFontScale;

constexpr int PropGlyphHeight = 45;  ///< the glyphs' height in the picture
/// Left edges of A..Z in row 0, each followed by the next glyph's left edge
/// (the right edge, exclusive): letter k spans PropLetterEdges[k] to [k + 1].
extern const int PropLetterEdges[27];
/// The same for the characters of codes 44 (comma) to 63 (question mark) in row 1.
extern const int PropPunctuationEdges[21];

/// Draws at most count characters of text from (x, y), stopping at its end.
/// mode 0 is proportional: each glyph advances its own width, a blank 20.
/// mode 1 is a pitch of 40 and mode m > 1 a pitch of m, each glyph centred as
/// in a 40-pixel cell. A negative mode counts as 0. A character without a glyph
/// draws nothing and advances like a blank. Scaled glyphs (PropFontScale) are
/// stretched from their cells; the pen still moves by the unscaled amounts.
/// FadeLevel is 10 and PropFontScale 0 afterwards.
void PropFont(int x, int y, const char* text, int count, int mode);
