/// @file
/// Message numbers, command codes and key codes (the Win32 values).
#pragma once
#ifdef _WIN32
#include "platform/sdk.h"
#else
#include "platform/types.h"

/// @name Window messages
///@{

/// Message numbers (MSG::message); MM_MCINOTIFY is MCI's end-of-command notice, with an MCI_NOTIFY_
/// code in wParam.
constexpr UINT WM_NULL = 0x0000, WM_CREATE = 0x0001, WM_DESTROY = 0x0002, WM_MOVE = 0x0003,
               WM_SIZE = 0x0005, WM_ACTIVATE = 0x0006, WM_SETFOCUS = 0x0007, WM_KILLFOCUS = 0x0008,
               WM_ENABLE = 0x000A, WM_SETTEXT = 0x000C, WM_GETTEXT = 0x000D,
               WM_GETTEXTLENGTH = 0x000E, WM_PAINT = 0x000F, WM_CLOSE = 0x0010, WM_QUIT = 0x0012,
               WM_ERASEBKGND = 0x0014, WM_SHOWWINDOW = 0x0018, WM_ACTIVATEAPP = 0x001C,
               WM_SETCURSOR = 0x0020, WM_NCCREATE = 0x0081, WM_NCDESTROY = 0x0082,
               WM_NCLBUTTONDOWN = 0x00A1, WM_NCLBUTTONUP = 0x00A2, WM_KEYDOWN = 0x0100,
               WM_KEYUP = 0x0101, WM_CHAR = 0x0102, WM_SYSKEYDOWN = 0x0104, WM_SYSKEYUP = 0x0105,
               WM_SYSCHAR = 0x0106, WM_INITDIALOG = 0x0110, WM_COMMAND = 0x0111,
               WM_SYSCOMMAND = 0x0112, WM_TIMER = 0x0113, WM_MOUSEMOVE = 0x0200,
               WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202, WM_LBUTTONDBLCLK = 0x0203,
               WM_RBUTTONDOWN = 0x0204, WM_RBUTTONUP = 0x0205, WM_RBUTTONDBLCLK = 0x0206,
               WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208, WM_MBUTTONDBLCLK = 0x0209,
               WM_MOUSEWHEEL = 0x020A, WM_USER = 0x0400, MM_MCINOTIFY = 0x03B9;
///@}

/// @name WM_SYSCOMMAND codes
///@{

/// The system commands of WM_SYSCOMMAND's wParam; SC_SCREENSAVE asks to start the screen saver.
constexpr WPARAM SC_MINIMIZE = 0xF020, SC_KEYMENU = 0xF100, SC_CLOSE = 0xF060,
                 SC_SCREENSAVE = 0xF140, SC_RESTORE = 0xF120;
///@}
/// @name Hit-test codes
///@{

/// Where the cursor is over a window (WM_SETCURSOR, WM_NCLBUTTONDOWN).
constexpr WPARAM HTCLIENT = 1, HTCAPTION = 2, HTCLOSE = 20;
///@}
/// @name MCI notifications
///@{

/// How an MCI command sent with notify ended (MM_MCINOTIFY's wParam).
constexpr WPARAM MCI_NOTIFY_SUCCESSFUL = 1, MCI_NOTIFY_SUPERSEDED = 2, MCI_NOTIFY_ABORTED = 4,
                 MCI_NOTIFY_FAILURE = 8;
///@}
/// @name PeekMessage
///@{

/// Whether PeekMessage removes the message it finds.
constexpr UINT PM_NOREMOVE = 0, PM_REMOVE = 1;
///@}
/// @name Mouse key state in wParam
///@{

/// The buttons and keys held, in a mouse message's wParam.
constexpr WPARAM MK_LBUTTON = 1, MK_RBUTTON = 2, MK_SHIFT = 4, MK_CONTROL = 8, MK_MBUTTON = 0x10;
///@}

/// @name Dialog ids
///@{

/// The buttons that answered a message box, and the ids of OK and Cancel.
constexpr int IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDIGNORE = 5, IDYES = 6, IDNO = 7;
///@}

/// @name Virtual keys
///@{

/// Virtual-key codes (WM_KEYDOWN's wParam, GetKeyState, elInput::KeyState); letters and digits are
/// their capitals' and digits' ASCII codes.
constexpr int VK_LBUTTON = 0x01, VK_RBUTTON = 0x02, VK_CANCEL = 0x03, VK_MBUTTON = 0x04,
              VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
              VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14, VK_ESCAPE = 0x1B,
              VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22, VK_END = 0x23, VK_HOME = 0x24,
              VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28, VK_INSERT = 0x2D,
              VK_DELETE = 0x2E, VK_LWIN = 0x5B, VK_RWIN = 0x5C, VK_APPS = 0x5D,
              VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B, VK_SUBTRACT = 0x6D,
              VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_F10 = 0x79, VK_F12 = 0x7B,
              VK_NUMLOCK = 0x90, VK_SCROLL = 0x91, VK_OEM_1 = 0xBA, VK_OEM_PLUS = 0xBB,
              VK_OEM_COMMA = 0xBC, VK_OEM_MINUS = 0xBD, VK_OEM_PERIOD = 0xBE, VK_OEM_2 = 0xBF,
              VK_OEM_3 = 0xC0, VK_OEM_4 = 0xDB, VK_OEM_5 = 0xDC, VK_OEM_6 = 0xDD,
              VK_OEM_7 = 0xDE, VK_OEM_102 = 0xE2;
///@}

#endif  // _WIN32
