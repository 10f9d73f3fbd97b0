// What the sprite fonts share and a game does not call. Not installed.
#pragma once

// Copies text (null counts as empty) into FontText, cut to 31 bytes without
// splitting a two-byte Shift-JIS character.
void CopyFontText(const char* text);

// The glyph rule shared by the fonts: the plain keyed blit at FadeLevel 10.0,
// otherwise the brightness blit with the factor FadeLevel / 10.
void DrawGlyph(int x, int y, int object, int left, int top, int right, int bottom);
