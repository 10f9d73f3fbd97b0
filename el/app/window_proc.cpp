// The main window's procedure, message by message.
#include "el/app/window_proc.h"

#include <cstring>

#include "el/app/host_state.h"
#include "el/app/quit.h"
#include "el/draw/display.h"
#include "el/draw/display_input.h"
#include "el/sound/midi.h"
#include "el/system/input.h"
#include "platform/mci.h"
#include "platform/window.h"

namespace elInput {

void ArmExit() {
    Host.ExitOnMouse = 1;
    Host.ExitOnKey = 1;
    Host.MouseMoveCount = 0;
}

void SetExitOnMouse(int flag) { Host.ExitOnMouse = flag; }
void SetExitOnKey(int flag) { Host.ExitOnKey = flag; }

}  // namespace elInput

namespace {

// Window positions are read as signed 16-bit values, so a client area pushed
// past the top or left edge of the screen keeps its true place.
int SignedLow(LPARAM v) { return SHORT(LOWORD(std::uintptr_t(v))); }
int SignedHigh(LPARAM v) { return SHORT(HIWORD(std::uintptr_t(v))); }

void QuitIf(int flag) {
    if (flag) elSystem::Quit();
}

void OnMouseMove(LPARAM lParam) {
    if (Host.ExitOnMouse) {
        Host.MouseMoveCount += 1;
        if (Host.MouseMoveCount >= 3) elSystem::Quit();
    }
    Input.MouseX = LOWORD(std::uintptr_t(lParam));
    Input.MouseY = HIWORD(std::uintptr_t(lParam));
}

void OnKeyUp(int vk) {
    if (vk == Input.HeldKey) Input.HeldKey = 0;
    if (vk == Input.OverlayKey) Input.OverlayKey = 0;
    if (vk == Input.CaptureKey) Input.CaptureKey = 0;
    if (vk == VK_SHIFT) Input.ShiftToggle = !Input.ShiftToggle;
    if (vk == Input.WatchedKey) Input.WatchedKeyCount += 1;
}

void OnActivateApp(bool active) {
    if (active) {
        Host.Active = 1;
        if (Program.CursorClipOption) elInput::ClipCursorToScreen();
        return;
    }
    Host.Active = 0;
    if (Host.CursorShown == 0) {
        ShowCursor(TRUE);
        Host.CursorShown = 1;
    }
    if (Program.CursorClipOption) elInput::UnclipCursor();
}

void OnMciNotify(WPARAM wParam) {
    if (wParam != MCI_NOTIFY_SUCCESSFUL || elSound::MidiOpen != 1) return;
    char reply[32] = {};
    mciSendString("status midi mode", reply, sizeof reply, nullptr);
    if (std::strncmp(reply, "st", 2) == 0) elSound::RepeatMidi();
}

}  // namespace

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_MOUSEMOVE:
        OnMouseMove(lParam);
        break;
    case WM_LBUTTONDOWN:
        QuitIf(Host.ExitOnMouse);
        if (Input.CaptureMode) {
            Input.CaptureClick = 1;
        } else {
            Input.LeftDown = 1;
            Input.LeftClick = 1;
        }
        break;
    case WM_LBUTTONUP:
        Input.LeftDown = 0;
        Input.CaptureClick = 0;
        break;
    case WM_RBUTTONDOWN:
        QuitIf(Host.ExitOnMouse);
        if (!Input.CaptureMode) {
            Input.RightDown = 1;
            Input.RightClick = 1;
        }
        break;
    case WM_RBUTTONUP:
        Input.RightDown = 0;
        break;
    case WM_RBUTTONDBLCLK:
        if (Program.CursorClipOption) {
            if (Input.CursorClipped == 1) elInput::UnclipCursor();
            else elInput::ClipCursorToScreen();
        }
        return 0;
    case WM_KEYDOWN:
        QuitIf(Host.ExitOnKey);
        if (Input.CaptureMode) Input.CaptureKey = int(wParam);
        else elInput::RecordKey(int(wParam));
        break;
    case WM_KEYUP:
        OnKeyUp(int(wParam));
        break;
    case WM_SYSKEYDOWN:
        if (Host.ExitOnKey) {
            elSystem::Quit();
            return 0;
        }
        if (wParam == SC_SCREENSAVE) return 1;  // the WM_SYSCOMMAND test; never true here
        break;
    case WM_SYSCOMMAND:
        if (wParam == SC_SCREENSAVE) return 1;
        break;
    case WM_SETCURSOR:
        if (elDraw::Display.FullScreen) {
            SetCursor(nullptr);
            return 1;
        }
        break;
    case WM_ACTIVATEAPP:
        OnActivateApp(wParam != 0);
        return 0;
    case WM_MOVE:
        elDraw::Display.WindowX = SignedLow(lParam);
        elDraw::Display.WindowY = SignedHigh(lParam);
        if (Program.CursorClipOption) elInput::ClipCursorToScreen();
        break;
    case WM_CLOSE:
        if (Host.ExitState == 0) Host.ExitState = 1;
        if (Host.ExitState < 2) elSystem::Quit();
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    case MM_MCINOTIFY:
        OnMciNotify(wParam);
        break;
    default:
        break;
    }
    return DefWindowProc(window, message, wParam, lParam);
}
