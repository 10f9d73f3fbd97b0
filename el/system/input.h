// The library's input state and the elInput operations on it: key edges,
// capture mode, cursor clipping to a rectangle, the watched key, the input
// method editor. The window procedure (el/app/window_proc.h) keeps the state;
// the helpers that follow the display's place and the overlay are in
// el/draw/display_input.h, the exit switches in el/app/window_proc.h.
#pragma once
#include "platform/types.h"

struct InputState {
    int MouseX = 0, MouseY = 0;
    int PrevMouseX = 0, PrevMouseY = 0;
    int MouseDX = 0, MouseDY = 0;
    int LeftDown = 0, RightDown = 0;
    int LeftClick = 0, RightClick = 0;
    int CaptureClick = 0;
    int HeldKey = 0;
    int LastKey = 0;
    int OverlayKey = 0;
    int CaptureKey = 0;
    int ShiftToggle = 0;
    int WatchedKey = 0, WatchedKeyCount = 0;
    int CaptureMode = 0;
    int CursorClipped = 0;
    int ImeEnabled = 0;
};

extern InputState Input;

// Key edge states
constexpr int KEY_UP = 0, KEY_PRESSED = 1, KEY_HELD = 3, KEY_RELEASED = 2;

namespace elInput {
// Advances *state, the caller's edge state of key vk, from whether the key is
// down now, as the messages handled so far tell. It polls: called once a
// frame, it does not see a tap whose press and release both came since the
// last call. For taps read Input.LastKey (the last key pressed, never
// cleared: a game clears it itself), count a key's releases with WatchKey and
// WatchCount, or take WM_KEYDOWN in the program's own window procedure.
void KeyState(int vk, int* state);
void BeginCapture();
void EndCapture();
void ClipCursorRect(int left, int top, int right, int bottom);
void UnclipCursor();
int IsCursorClipped();
void WatchKey(int vk);
int WatchCount();
}  // namespace elInput

namespace elSystem {
int EnableIME(int flag);
}
