// The elInput operations: exit switches, key edges, cursor placement and clipping.
#include "el/app/input.h"

#include "el/draw/display.h"
#include "el/draw/present.h"
#include "el/app/host_state.h"
#include "platform/window.h"

InputState Input;

namespace elInput {

void ArmExit() {
    Host.ExitOnMouse = 1;
    Host.ExitOnKey = 1;
    Host.MouseMoveCount = 0;
}

void SetExitOnMouse(int flag) { Host.ExitOnMouse = flag; }
void SetExitOnKey(int flag) { Host.ExitOnKey = flag; }

int RecordKey(int vk) {
    if (elDraw::Overlay.Shown) {
        Input.OverlayKey = vk;
    } else {
        Input.HeldKey = vk;
        Input.LastKey = vk;
    }
    return vk;
}

int NextEdgeState(int previous, bool down) {
    if (elDraw::Transition.Counter != 0 || elDraw::Overlay.Shown || Input.CaptureMode == 1) return 0;
    if (down) return previous == 0 ? 1 : 3;
    return (previous == 1 || previous == 3) ? 2 : 0;
}

void KeyState(int vk, int* state) {
    if (!state) return;
    *state = NextEdgeState(*state, (GetKeyState(vk) & 0x80) != 0);
}

void MoveCursor(int x, int y) {
    SetCursorPos(x + elDraw::Display.WindowX, y + elDraw::Display.WindowY);
}

void BeginCapture() { Input.CaptureMode = 1; }

void EndCapture() {
    Input.CaptureMode = 0;
    Input.HeldKey = 0;
}

void ClipCursorRect(int left, int top, int right, int bottom) {
    RECT r{left, top, right, bottom};
    ClipCursor(&r);
    Input.CursorClipped = 1;
}

void ClipCursorToScreen() {
    const auto& d = elDraw::Display;
    if (d.FullScreen) ClipCursorRect(0, 0, d.Width, d.Height);
    else ClipCursorRect(d.WindowX, d.WindowY, d.WindowX + d.Width, d.WindowY + d.Height);
}

void UnclipCursor() {
    ClipCursor(nullptr);
    Input.CursorClipped = 0;
}

int IsCursorClipped() { return Input.CursorClipped; }

void WatchKey(int vk) {
    Input.WatchedKey = vk;
    Input.WatchedKeyCount = 0;
}

int WatchCount() { return Input.WatchedKeyCount; }

}  // namespace elInput

namespace elSystem {

int EnableIME(int flag) {
    int result = WINNLSEnableIME(nullptr, flag);
    Input.ImeEnabled = flag;
    return result;
}

}  // namespace elSystem
