/// @file
/// The elInput operations that follow the display: the cursor placed and
/// clipped in the display's place on the screen, and a key taken by the
/// overlay while it is shown.
#pragma once

namespace elInput {

/// Outside the overlay HeldKey = LastKey = vk; while the overlay is shown
/// OverlayKey = vk. Returns vk.
int RecordKey(int vk);
/// The cursor to (x, y) of the client area.
void MoveCursor(int x, int y);
/// ClipCursorRect of the screen in full screen, of the client area windowed.
void ClipCursorToScreen();

}  // namespace elInput
