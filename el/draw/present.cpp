// Flip: transition, page overlay, then the back buffer to the screen.
#include "el/draw/present.h"

#include "el/draw/blit.h"
#include "el/draw/display.h"
#include "el/draw/objects.h"
#include "el/draw/transition_steps.h"
#include "el/system/elSystem.h"
#include "el/system/input.h"
#include "el/system/program_state.h"
#include "el/system/system_internal.h"

namespace elDraw {

// Puts each finished frame on the screen, after drawing the running transition step and the page
// overlay over the back buffer. Flip is the entry point and picks between flipping the surface
// chain and blitting the back buffer. LoadOverlay fills the overlay state and ToggleOverlay opens
// or closes it. The overlay's drift and scroll advance by FrameDelta inside the drawing functions,
// so they stand still while it is closed.
OverlayState Overlay;

namespace {

// Key and button edges read 0 while a transition runs or the overlay is shown.
[[maybe_unused]] const bool InputHeldByTheDisplay = (elSystem::Upward.InputHeld = [] {
    return Transition.Counter != 0 || Overlay.Shown != 0;
}, true);

constexpr int TileWidth = 64, TileHeight = 48;
// Tries of a flip that keeps failing before the frame is given up.
constexpr int FlipTries = 16;

void DrawBackdrop() {
    int dx = int(Overlay.DriftX), dy = int(Overlay.DriftY);
    // Eleven tiles span 704 x 528 pixels, so with the drift just above -64 and -48 they still
    // reach past 640 x 480.
    for (int i = 0; i <= 10; ++i)
        for (int j = 0; j <= 10; ++j)
            Put(TileWidth * i + dx, TileHeight * j + dy, Overlay.Backdrop, 0, 0, TileWidth,
                TileHeight);
    Overlay.DriftX -= elSystem::FrameDelta * 10;
    Overlay.DriftY -= elSystem::FrameDelta * 10;
    // Adding a whole tile leaves the pattern unchanged: -64.5 becomes -0.5, and exactly -64
    // becomes 0.
    if (Overlay.DriftX <= -TileWidth) Overlay.DriftX += TileWidth;
    if (Overlay.DriftY <= -TileHeight) Overlay.DriftY += TileHeight;
}

float ScrollRate(int key) {
    switch (key) {
        case VK_UP: return -100;
        case VK_LEFT: return -300;
        case VK_DOWN: return 100;
        case VK_RIGHT: return 300;
        default: return 0;
    }
}

void DrawPage() {
    int view = ClipRect.bottom - ClipRect.top;
    int t = int(Overlay.Scroll);
    // Drawn before the key is applied, so a scroll shows from the next Flip on.
    Put(ClipRect.left, ClipRect.top, Overlay.Page, 0, t, ClipRect.right - ClipRect.left, t + view);
    Overlay.Scroll += elSystem::FrameDelta * ScrollRate(Input.OverlayKey);
    if (Overlay.Scroll < 0) Overlay.Scroll = 0;
    // The last row that may stand at the top: a 1000-row page in a 480-row view stops at 520.
    float limit = float(Overlay.PageHeight - view);
    if (Overlay.Scroll > limit) Overlay.Scroll = limit;
    // A page shorter than the view stays at its top.
    if (Overlay.Scroll < 0) Overlay.Scroll = 0;
}

void FlipChain() {
    for (int tries = 0; tries < FlipTries; ++tries) {
        HRESULT hr = Display.Primary->Flip(nullptr, DDFLIP_WAIT);
        if (SUCCEEDED(hr)) return;
        // The restored surfaces let the next try succeed; other failures are simply tried again.
        if (hr == DDERR_SURFACELOST) RestoreObjects();
    }
}

void BlitToWindow() {
    RECT source{0, 0, Display.Width, Display.Height};
    HRESULT hr;
    if (Program.WindowFlags == 0) {
        hr = Display.Primary->BltFast(DWORD(Display.WindowX), DWORD(Display.WindowY),
                                      Display.Back, &source, DDBLTFAST_WAIT);
    } else {
        RECT place{Display.WindowX, Display.WindowY, Display.WindowX + Display.Width,
                       Display.WindowY + Display.Height};
        hr = Display.Primary->Blt(&place, Display.Back, &source, DDBLT_WAIT, nullptr);
    }
    if (hr == DDERR_SURFACELOST) RestoreObjects();
}

}  // namespace

void Flip() {
    if (Transition.Counter != 0) StepTransition();
    if (Overlay.Shown == 1) {
        DrawBackdrop();
        DrawPage();
    }
    // Tested after the drawing, so transition and overlay keep their pace even without surfaces.
    if (!Display.Primary || !Display.Back) return;
    if (Display.FullScreen && Display.FlipChain) FlipChain();
    else BlitToWindow();
}

void LoadOverlay(const char* pageName, const char* backdropName, int pageHeight) {
    SetKeyColor(0);
    // Later calls swap the pictures under the numbers already held instead of taking new slots.
    if (Overlay.Page == 0) {
        Overlay.Page = LoadObject(pageName, 2);
        Overlay.Backdrop = LoadObject(backdropName, 2);
    } else {
        SwapObject(pageName, Overlay.Page, 2);
        SwapObject(backdropName, Overlay.Backdrop, 2);
    }
    Overlay.Scroll = 0;
    Overlay.PageHeight = pageHeight;
}

void ToggleOverlay() {
    // A PageHeight of 0 means no page was set, so there is nothing to open. Scroll is kept, and
    // reopening shows the same place.
    if (Overlay.Shown == 1) Overlay.Shown = 0;
    else if (Overlay.PageHeight != 0) Overlay.Shown = 1;
}

}  // namespace elDraw
