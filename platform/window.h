/// @file
/// Window classes, windows, the message queue, the cursor, keys and metrics.
#pragma once
#ifdef _WIN32
#include "platform/sdk.h"
#else
#include "platform/messages.h"

/// A window procedure: handles one message of a window and gives its result.
using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

/// @name Class styles
///@{

/// Styles of a window class (WNDCLASS::style): redraw on resize, double clicks.
constexpr UINT CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002, CS_DBLCLKS = 0x0008;
///@}
/// @name Window styles
///@{

/// Styles of CreateWindowEx: a popup or a captioned window, its frame and boxes; WS_EX_TOPMOST its
/// extended style; CW_USEDEFAULT lets the system place it.
constexpr DWORD WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000, WS_CHILD = 0x40000000,
                WS_MINIMIZE = 0x20000000, WS_VISIBLE = 0x10000000, WS_DISABLED = 0x08000000,
                WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000, WS_DLGFRAME = 0x00400000,
                WS_SYSMENU = 0x00080000, WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000,
                WS_MINIMIZEBOX = 0x00020000, WS_MAXIMIZEBOX = 0x00010000;
// The same bit is what IsTopmost reports; in Win32, SetWindowPos with HWND_TOPMOST or
// HWND_NOTOPMOST turns it on or off after creation.
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
// The smallest int, so no ordinary coordinate or size collides with it. The literal is unsigned,
// hence the cast.
constexpr int CW_USEDEFAULT = int(0x80000000);
///@}

/// @name ShowWindow commands
///@{

/// How ShowWindow shows a window.
constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3,
              SW_SHOW = 5, SW_MINIMIZE = 6, SW_RESTORE = 9, SW_SHOWDEFAULT = 10;
///@}

/// @name SetWindowPos
///@{

/// Where SetWindowPos puts a window in the z-order (HWND_TOPMOST above all others), and what it
/// leaves alone (SWP_).
inline const HWND HWND_TOP = nullptr;
// Marker values, not windows: compare them, but never look them up or dereference them. A
// reinterpret_cast cannot appear in a constant expression, so these are inline const rather than
// constexpr, which still gives one object across all files.
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(std::intptr_t(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(std::intptr_t(-2));
// The NO flags switch parts of a call off: with SWP_NOSIZE | SWP_NOMOVE (0x0003) Win32 ignores x,
// y, cx and cy and changes the stacking order alone.
constexpr UINT SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002, SWP_NOZORDER = 0x0004,
               SWP_NOACTIVATE = 0x0010, SWP_SHOWWINDOW = 0x0040;
///@}

/// @name System metrics
///@{

/// What GetSystemMetrics measures: the screen's size and the parts of a window's frame.
constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXDLGFRAME = 7, SM_CYDLGFRAME = 8,
              SM_CYCAPTION = 4, SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXEDGE = 45,
              SM_CYEDGE = 46;
///@}

/// @name Stock cursors and icons
///@{

/// The system's arrow cursor and application icon, for LoadCursor and LoadIcon with no instance.
const char* const IDC_ARROW = MAKEINTRESOURCE(32512);
// Shares number 32512 with IDC_ARROW; whether LoadIcon or LoadCursor gets it decides which picture
// is meant.
const char* const IDI_APPLICATION = MAKEINTRESOURCE(32512);
///@}

/// A window class, as RegisterClass takes it.
struct WNDCLASS {
    UINT style;                 ///< CS_ styles
    WNDPROC lpfnWndProc;        ///< the procedure of the class's windows
    int cbClsExtra;             ///< extra bytes of the class (0)
    int cbWndExtra;             ///< extra bytes of each window (0)
    HINSTANCE hInstance;        ///< the program's instance
    HICON hIcon;                ///< the windows' icon
    HCURSOR hCursor;            ///< the cursor over the windows
    HBRUSH hbrBackground;       ///< the brush their background is erased with
    const char* lpszMenuName;   ///< the menu resource's name (none is made)
    const char* lpszClassName;  ///< the class's name
};

/// A message of the queue.
struct MSG {
    HWND hwnd;      ///< the window it is for; null for the thread's own (WM_QUIT)
    UINT message;   ///< its number (WM_)
    WPARAM wParam;  ///< its first value
    LPARAM lParam;  ///< its second value
    DWORD time;     ///< the tick count when it was posted
    POINT pt;       ///< the cursor's screen position then
};

namespace pf {

// Window classes and windows
/// Registers a window class; its atom, 0 when the name is taken.
WORD RegisterClass(const WNDCLASS* wc);
/// A window of the class: its title, style (WS_), outer rectangle, parent
/// or owner; WM_CREATE reaches its procedure before the call returns. The
/// window, or null.
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU menu,
                    HINSTANCE instance, void* param);
/// Destroys the window after sending it WM_DESTROY and WM_NCDESTROY.
BOOL DestroyWindow(HWND hwnd);
/// TRUE while hwnd names a window that exists.
BOOL IsWindow(HWND hwnd);
/// Shows, hides or minimises the window (SW_); TRUE when it was visible before.
BOOL ShowWindow(HWND hwnd, int cmd);
/// Paints the window now when it needs painting.
BOOL UpdateWindow(HWND hwnd);
/// Moves, sizes and reorders the window (SWP_ flags say what stays).
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
/// Moves and sizes the window (its outer rectangle).
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
/// The client area's size, as a rectangle at (0, 0).
BOOL GetClientRect(HWND hwnd, RECT* rect);
/// The window's outer rectangle in screen pixels.
BOOL GetWindowRect(HWND hwnd, RECT* rect);
/// A client point turned into screen pixels.
BOOL ClientToScreen(HWND hwnd, POINT* pt);
/// TRUE while the window is minimised.
BOOL IsIconic(HWND hwnd);
/// TRUE while the window is shown.
BOOL IsWindowVisible(HWND hwnd);
/// The window's title (or a control's text).
BOOL SetWindowText(HWND hwnd, const char* text);
/// The title into buffer, cut to size bytes with its 0; its length.
int GetWindowText(HWND hwnd, char* buffer, int size);
/// The window's parent or owner, or null.
HWND GetParent(HWND hwnd);
/// The dialog's control of that id, or null.
HWND GetDlgItem(HWND dialog, int id);
/// A control's id.
int GetDlgCtrlID(HWND hwnd);
/// Gives the window the keyboard; the window that had it.
HWND SetFocus(HWND hwnd);
/// The window that has the keyboard, or null.
HWND GetFocus();
/// The program's active top-level window, or null.
HWND GetActiveWindow();
/// Brings the window to the front and activates it.
BOOL SetForegroundWindow(HWND hwnd);
/// Lets the window take input (TRUE) or not; TRUE when it was disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);
/// Marks the rectangle (null: all) of the window to be painted.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);

// The message queue
/// The next message for the window (null: any) within the range (0, 0: all), removed with
/// PM_REMOVE; FALSE when none waits. Never blocks.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove);
/// Waits for the next message and removes it; FALSE for WM_QUIT.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
/// Waits until a message is in the queue.
BOOL WaitMessage();
/// Posts the WM_CHAR of a key message.
BOOL TranslateMessage(const MSG* msg);
/// Calls the procedure of the message's window with it; its result.
LRESULT DispatchMessage(const MSG* msg);
/// Puts a message at the end of the queue.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
/// Calls the window's procedure with the message at once; its result.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
/// Posts WM_QUIT, which ends a message loop.
void PostQuitMessage(int exitCode);
/// What the system does with a message a procedure leaves alone (WM_CLOSE destroys the window).
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Cursor, keys, input method
/// Raises (TRUE) or lowers the cursor's show count; the cursor shows while it is 0 or more. The new
/// count.
int ShowCursor(BOOL show);
/// The cursor's shape (null hides it); the shape before.
HCURSOR SetCursor(HCURSOR cursor);
/// A cursor of the program's resources, or a stock one (IDC_) with no instance.
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
/// An icon of the program's resources, or a stock one (IDI_) with no instance.
HICON LoadIcon(HINSTANCE instance, const char* name);
/// Moves the cursor to the screen point.
BOOL SetCursorPos(int x, int y);
/// The cursor's screen position.
BOOL GetCursorPos(POINT* pt);
/// Keeps the cursor in the screen rectangle; null frees it.
BOOL ClipCursor(const RECT* rect);
/// The rectangle the cursor is kept in (the screen when free).
BOOL GetClipCursor(RECT* rect);
/// The key as the program's messages have shown it so far: negative (bit 0x80 of the low byte set)
/// while down; bit 0 toggles at each press.
SHORT GetKeyState(int vk);
/// Switches the input method editor on or off for the program's windows; the state before.
BOOL WINNLSEnableIME(HWND hwnd, BOOL enable);
/// TRUE while the input method editor is on.
BOOL WINNLSGetEnableStatus(HWND hwnd);

/// A screen or frame measure (SM_), in pixels.
int GetSystemMetrics(int index);
LONG GetWindowStyle(HWND hwnd);  ///< style bits the window was created with

}  // namespace pf

using pf::RegisterClass;
using pf::CreateWindowEx;
using pf::DestroyWindow;
using pf::IsWindow;
using pf::ShowWindow;
using pf::UpdateWindow;
using pf::SetWindowPos;
using pf::MoveWindow;
using pf::GetClientRect;
using pf::GetWindowRect;
using pf::ClientToScreen;
using pf::IsIconic;
using pf::IsWindowVisible;
using pf::SetWindowText;
using pf::GetWindowText;
using pf::GetParent;
using pf::GetDlgItem;
using pf::GetDlgCtrlID;
using pf::SetFocus;
using pf::GetFocus;
using pf::GetActiveWindow;
using pf::SetForegroundWindow;
using pf::EnableWindow;
using pf::InvalidateRect;
using pf::PeekMessage;
using pf::GetMessage;
using pf::WaitMessage;
using pf::TranslateMessage;
using pf::DispatchMessage;
using pf::PostMessage;
using pf::SendMessage;
using pf::PostQuitMessage;
using pf::DefWindowProc;
using pf::ShowCursor;
using pf::SetCursor;
using pf::LoadCursor;
using pf::LoadIcon;
using pf::SetCursorPos;
using pf::GetCursorPos;
using pf::ClipCursor;
using pf::GetClipCursor;
using pf::GetKeyState;
using pf::WINNLSEnableIME;
using pf::WINNLSGetEnableStatus;
using pf::GetSystemMetrics;
#endif  // _WIN32
