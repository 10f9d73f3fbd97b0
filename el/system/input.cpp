// The elInput operations on the input state: key edges, capture, cursor
// clipping, the watched key, and the input method editor's switch.
#include "el/system/input.h"

#include "el/system/system_internal.h"
#include "platform/window.h"

InputState Input;

namespace elSystem {

int EnableIME(int flag) {
    int result = WINNLSEnableIME(nullptr, flag);
    Input.ImeEnabled = flag;
    return result;
}

}  // namespace elSystem

namespace elInput {

int NextEdgeState(int previous, bool down) {
    bool held = elSystem::Upward.InputHeld && elSystem::Upward.InputHeld();
    if (held || Input.CaptureMode == 1) return 0;
    if (down) return previous == 0 ? 1 : 3;
    return (previous == 1 || previous == 3) ? 2 : 0;
}

void KeyState(int vk, int* state) {
    if (!state) return;
    *state = NextEdgeState(*state, (GetKeyState(vk) & 0x80) != 0);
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
