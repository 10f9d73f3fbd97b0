// Window classes, windows, the message queue, the cursor, keys and metrics.
#pragma once
#ifdef _WIN32
#include "platform/sdk.h"
#else
#include "platform/messages.h"

using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

// Class styles
constexpr UINT CS_VREDRAW = 0x0001, CS_HREDRAW = 0x0002, CS_DBLCLKS = 0x0008;
// Window styles
constexpr DWORD WS_OVERLAPPED = 0x00000000, WS_POPUP = 0x80000000, WS_CHILD = 0x40000000,
                WS_MINIMIZE = 0x20000000, WS_VISIBLE = 0x10000000, WS_DISABLED = 0x08000000,
                WS_CAPTION = 0x00C00000, WS_BORDER = 0x00800000, WS_DLGFRAME = 0x00400000,
                WS_SYSMENU = 0x00080000, WS_GROUP = 0x00020000, WS_TABSTOP = 0x00010000,
                WS_MINIMIZEBOX = 0x00020000, WS_MAXIMIZEBOX = 0x00010000;
constexpr DWORD WS_EX_TOPMOST = 0x00000008;
constexpr int CW_USEDEFAULT = int(0x80000000);

// ShowWindow commands
constexpr int SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3,
              SW_SHOW = 5, SW_MINIMIZE = 6, SW_RESTORE = 9, SW_SHOWDEFAULT = 10;

// SetWindowPos
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(std::intptr_t(-1));
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(std::intptr_t(-2));
constexpr UINT SWP_NOSIZE = 0x0001, SWP_NOMOVE = 0x0002, SWP_NOZORDER = 0x0004,
               SWP_NOACTIVATE = 0x0010, SWP_SHOWWINDOW = 0x0040;

// System metrics
constexpr int SM_CXSCREEN = 0, SM_CYSCREEN = 1, SM_CXDLGFRAME = 7, SM_CYDLGFRAME = 8,
              SM_CYCAPTION = 4, SM_CXBORDER = 5, SM_CYBORDER = 6, SM_CXEDGE = 45,
              SM_CYEDGE = 46;

// Stock cursors and icons
const char* const IDC_ARROW = MAKEINTRESOURCE(32512);
const char* const IDI_APPLICATION = MAKEINTRESOURCE(32512);

struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    const char* lpszMenuName;
    const char* lpszClassName;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

namespace pf {

// Window classes and windows
WORD RegisterClass(const WNDCLASS* wc);
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style,
                    int x, int y, int width, int height, HWND parent, HMENU menu,
                    HINSTANCE instance, void* param);
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL ShowWindow(HWND hwnd, int cmd);
BOOL UpdateWindow(HWND hwnd);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL GetClientRect(HWND hwnd, RECT* rect);
BOOL GetWindowRect(HWND hwnd, RECT* rect);
BOOL ClientToScreen(HWND hwnd, POINT* pt);
BOOL IsIconic(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL SetWindowText(HWND hwnd, const char* text);
int GetWindowText(HWND hwnd, char* buffer, int size);
HWND GetParent(HWND hwnd);
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND hwnd);
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);

// The message queue
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT remove);
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessage(const MSG* msg);
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Cursor, keys, input method
int ShowCursor(BOOL show);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
HICON LoadIcon(HINSTANCE instance, const char* name);
BOOL SetCursorPos(int x, int y);
BOOL GetCursorPos(POINT* pt);
BOOL ClipCursor(const RECT* rect);
BOOL GetClipCursor(RECT* rect);
SHORT GetKeyState(int vk);
BOOL WINNLSEnableIME(HWND hwnd, BOOL enable);
BOOL WINNLSGetEnableStatus(HWND hwnd);

int GetSystemMetrics(int index);
LONG GetWindowStyle(HWND hwnd);  // style bits the window was created with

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
