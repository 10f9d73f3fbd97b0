// One frame of the main loop: timing, the scene, the hand-off, blink and mouse bookkeeping.
#include "el/app/host_state.h"
#include "el/app/program.h"
#include "el/draw/blit.h"
#include "el/draw/display.h"
#include "el/draw/present.h"
#include "el/system/clock.h"
#include "el/system/input.h"
#include "platform/window.h"

namespace {

void RunCurrentScene() {
    if (elDraw::Transition.Direction == 1) {
        // A fade-out only presents; the next scene starts when it has ended.
        elDraw::Flip();
        if (elDraw::Transition.Direction == 0) Host.SceneId = Host.NextScene;
        return;
    }
    if (Host.Scene) Host.Scene(Host.SceneId);
}

void NoteSceneChange() {
    if (Host.SceneId != Host.PreviousScene) {
        Host.SceneChanged = 1;
        if (elDraw::WipeState > 0) {
            elDraw::ClipRect = elDraw::SavedClipRect;
            elDraw::WipeState = 0;
        }
    } else {
        Host.SceneChanged = 0;
    }
    Host.PreviousScene = Host.SceneId;
}

// Windowed runs hide the cursor over the client area and show it elsewhere.
void TrackWindowedCursor() {
    POINT p;
    GetCursorPos(&p);
    int x0 = elDraw::Display.WindowX, y0 = elDraw::Display.WindowY;
    bool inside = p.x >= x0 && p.x < x0 + Program.ClientWidth && p.y >= y0 && p.y < y0 + Program.ClientHeight;
    if (inside && Host.CursorShown == 1) {
        ShowCursor(FALSE);
        Host.CursorShown = 0;
    } else if (!inside && Host.CursorShown == 0) {
        ShowCursor(TRUE);
        Host.CursorShown = 1;
    }
}

}  // namespace

namespace elSystem {

void RunFrame() {
    UpdateFrameDelta();
    Input.MouseDX = Input.MouseX - Input.PrevMouseX;
    Input.MouseDY = Input.MouseY - Input.PrevMouseY;
    if (Host.PreviousScene == 0 && Host.SceneId != 0) {
        Host.SceneChanged = 1;
        Host.PreviousScene = Host.SceneId;
    }
    if (!Host.ScenesSuspended) RunCurrentScene();
    NoteSceneChange();
    UpdateBlink();
    Input.PrevMouseX = Input.MouseX;
    Input.PrevMouseY = Input.MouseY;
    Input.LeftClick = 0;
    Input.RightClick = 0;
    if (!elDraw::Display.FullScreen) TrackWindowedCursor();
}

}  // namespace elSystem
