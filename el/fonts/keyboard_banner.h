/// @file
/// The keyboard banner: the letter keys in a left half (QWERT, ASDFG, ZXCVB)
/// and a right half (YUIOP, HJKL, NM), written with PropFont at a pitch of 40
/// and rows staggered by 10 pixels. The half holding the key to type slides
/// down from above the screen while the other slides up; the key is blanked
/// out of its row and drawn on its own with a pulsing brightness.
#pragma once

extern int KeyboardLeftY;    ///< offset of the left half: -120 hidden, 0 at the top
extern int KeyboardRightY;   ///< the same for the right half
extern int HighlightKey;     ///< index of the key in the key string, 31 for none
extern int KeyboardCounter;  ///< calls so far; drives the pulse

/// "QWERTASDFGZXCVBYUIOPHJKL NM   ", then zeros: indices 0-14 the left half's
/// rows of five, 15-26 the right half's (24 is the blank after HJKL).
extern const char KeyboardKeys[32];
/// The highlighted key's brightness (FadeLevel) at each step of its pulse.
extern const int KeyboardPulse[15];

/// One frame of the banner: step pixels of sliding per call (negative sends
/// both halves away), key the character to type. The highlighted key pulses
/// through KeyboardPulse by KeyboardCounter, and only the half that holds the
/// key draws it.
void KeyboardBanner(int step, int unused, int key);
