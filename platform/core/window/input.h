// How backends hand device input to the shared core.
#pragma once
#include <vector>

#include "platform/window.h"

namespace pf {

// The code Windows gives a key that has none of its own.
constexpr int KeyWithoutCode = 0xFF;

// WM_KEYDOWN/UP, or WM_SYSKEYDOWN/UP for Alt combinations, the Alt key itself
// and F10 (not while Ctrl is held, as with AltGr).
UINT KeyMessageFor(bool down, int vk, bool altHeld, bool ctrlHeld);

// A joystick axis (-32768..32767) on the 0..65535 scale with 0 at the centre 32767.
DWORD JoystickAxisPosition(long value);

// Queues a key message (WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP) for the
// window that has the keyboard (an open dialog, else the active top-level
// window). Alt+F4 on WM_SYSKEYDOWN becomes a close command through DefWindowProc.
void PostKey(UINT message, int vk, bool repeat = false);
// Queues a mouse message (WM_MOUSEMOVE, WM_xBUTTONDOWN/UP/DBLCLK) at screen
// position x, y for the top-level window under it (the main window when none),
// with lParam in that window's client coordinates. The cursor position follows.
void PostMouse(UINT message, int x, int y);
// Activation of the application (focus gained or lost, minimised or restored).
void PostActivate(bool active);
// The system's close request for a top-level window (WM_SYSCOMMAND SC_CLOSE).
void PostCloseRequest(HWND hwnd);
// A click on the dialog's control with this id.
void ClickControl(HWND dialog, int id);
// A click on the dialog's close box.
void PressCloseBox(HWND dialog);
// The top-level window a window (or control) belongs to.
HWND TopLevelOf(HWND hwnd);
// The application's main window: the first top-level window created and still alive.
HWND MainWindowOfApp();
// Top-level windows that are alive, oldest first.
std::vector<HWND> TopLevelWindows();
// Class name of a window ("BUTTON", "STATIC", "#32770" for dialogs, ...).
const char* GetClassNameOf(HWND hwnd);
// Children of a window, in creation order.
std::vector<HWND> ChildWindows(HWND hwnd);
// The number of messages waiting in the queue.
std::size_t QueuedMessageCount();
// One pass of a modal loop (a message box's): the sound is serviced and the
// messages now queued are dispatched to their windows, as the system's modal
// loops do. False when the modal loop must end: the quit message was posted
// (it stays queued for the main loop), or the owner (unless null) is destroyed.
bool ModalLoopPass(HWND owner);
// The owner a modal loop watches: the window, or null when it is none.
inline HWND ModalOwner(HWND owner) { return IsWindow(owner) ? owner : nullptr; }

}  // namespace pf
