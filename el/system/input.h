/// @file
/// The library's input state and the elInput operations on it: key edges,
/// capture mode, cursor clipping to a rectangle, the watched key, the input
/// method editor. The window procedure (el/app/window_proc.h) keeps the state;
/// the helpers that follow the display's place and the overlay are in
/// el/draw/display_input.h, the exit switches in el/app/window_proc.h.
#pragma once
#include "platform/types.h"

/// The mouse and keyboard as the main window's procedure has seen them (one
/// instance, Input). Positions are client pixels; flags are 1 or 0; keys are
/// virtual-key codes.
struct InputState {
    ///@{
    /// The cursor at the last mouse move.
    int MouseX = 0, MouseY = 0;
    ///@}
    ///@{
    /// The cursor at the end of the previous frame.
    int PrevMouseX = 0, PrevMouseY = 0;
    ///@}
    ///@{
    /// The cursor's movement during the current frame.
    int MouseDX = 0, MouseDY = 0;
    ///@}
    ///@{
    /// 1 while the button is held (pressed outside capture mode).
    int LeftDown = 0, RightDown = 0;
    ///@}
    ///@{
    /// 1 from a press until the end of that frame.
    int LeftClick = 0, RightClick = 0;
    ///@}
    int CaptureClick = 0;  ///< 1 after a left press in capture mode, until the button is released
    /// The key last pressed outside capture mode and the overlay; 0 once it is released.
    int HeldKey = 0;
    int LastKey = 0;          ///< the same key, never cleared
    int OverlayKey = 0;       ///< the key last pressed while the overlay is shown; 0 once released
    int CaptureKey = 0;       ///< the key last pressed in capture mode; 0 once released
    int ShiftToggle = 0;      ///< inverted at every release of Shift
    int WatchedKey = 0;       ///< the key elInput::WatchKey chose
    int WatchedKeyCount = 0;  ///< releases of WatchedKey since it was chosen
    /// 1: keys go to CaptureKey, left presses to CaptureClick, and KeyState reads every key as up.
    int CaptureMode = 0;
    int CursorClipped = 0;  ///< 1 while the library keeps the cursor in a rectangle
    int ImeEnabled = 0;     ///< the last flag given to elSystem::EnableIME
};

/// The input state.
extern InputState Input;

/// @name Key edge states
/// What elInput::KeyState and the joystick button readers leave in a state.
///@{

/// The key is up (and was at the previous reading).
constexpr int KEY_UP = 0;
constexpr int KEY_PRESSED = 1;   ///< pressed since the previous reading
constexpr int KEY_HELD = 3;      ///< down at this reading and the previous one
constexpr int KEY_RELEASED = 2;  ///< released since the previous reading
///@}

namespace elInput {
/// Advances *state, the caller's edge state of key vk, from whether the key is
/// down now, as the messages handled so far tell: a key that is down gives
/// KEY_PRESSED after KEY_UP, else KEY_HELD (also straight after
/// KEY_RELEASED); a key that is up gives KEY_RELEASED after KEY_PRESSED or
/// KEY_HELD, else KEY_UP. During a transition, while the overlay is shown and
/// in capture mode *state becomes KEY_UP whatever the key does. It polls:
/// called once a frame, it does not see a tap whose press and release both
/// came since the last call. For taps read Input.LastKey (the last key
/// pressed, never cleared: a game clears it itself), count a key's releases
/// with WatchKey and WatchCount, or take WM_KEYDOWN in the program's own
/// window procedure.
void KeyState(int vk, int* state);
/// Capture mode on: key presses go to Input.CaptureKey, left presses to Input.CaptureClick.
void BeginCapture();
/// Capture mode off, and Input.HeldKey = 0.
void EndCapture();
/// Keeps the mouse cursor inside the rectangle (screen pixels).
void ClipCursorRect(int left, int top, int right, int bottom);
/// Lets the cursor move freely again.
void UnclipCursor();
/// 1 while the cursor is kept in a rectangle.
int IsCursorClipped();
/// Chooses key vk to count the releases of, from 0.
void WatchKey(int vk);
/// The releases of the watched key since elInput::WatchKey.
int WatchCount();
}  // namespace elInput

namespace elSystem {
/// Switches the input method editor on (1) or off (0) for the program's
/// windows; the start switches it off. The platform's result.
int EnableIME(int flag);
}  // namespace elSystem
