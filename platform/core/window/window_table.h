// The core's table of windows and window classes.
#pragma once
#include <string>
#include <vector>

#include "platform/dialog.h"

namespace pf {

struct Window {
    bool alive = false;
    bool destroying = false;
    std::string className;
    WNDPROC proc = nullptr;
    DLGPROC dialogProc = nullptr;  // dialogs only
    const DialogTemplate* dialogTemplate = nullptr;
    std::string text;  // Shift-JIS
    DWORD style = 0, exStyle = 0;
    RECT rect{};    // outer rectangle, screen coordinates (children: parent client coordinates)
    RECT insets{};  // client area inside the outer rectangle (left, top, right, bottom widths)
    HWND parent = nullptr;
    int controlId = 0;
    bool visible = false, minimized = false, topmost = false, enabled = true;
    HCURSOR cursor = nullptr;
    HICON icon = nullptr;
    // Controls
    int check = 0;
    bool pressed = false;
    std::vector<std::string> items;
    int selection = -1;
    // Dialogs
    int defaultId = IDOK;
    int baseUnitX = 6, baseUnitY = 13;  // pixels per 4 horizontal / 8 vertical dialog units
    std::vector<HWND> children;
    HWND focus = nullptr;
};

// The window a handle names, or null for a stale or bad handle.
Window* FindWindowData(HWND hwnd);
HWND CreateWindowInternal(const char* className, WNDPROC proc, const char* text, DWORD style,
                          DWORD exStyle, RECT outer, HWND parent, int controlId);
// Built-in procedures of the control classes; null for an unknown class.
WNDPROC ControlClassProc(const std::string& className);
LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
bool IsDialogWindow(HWND hwnd);
// Client rectangle in screen coordinates.
RECT ClientRectOnScreen(const Window& w);
void ActivateWindow(HWND hwnd);
HWND ActiveTopLevel();
void ResetWindowTable();
// The window's WS_EX_TOPMOST state, as the desktop shows it.
BOOL IsTopmost(HWND hwnd);

}  // namespace pf
