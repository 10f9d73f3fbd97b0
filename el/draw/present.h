// Frame presentation, screen transitions and the page overlay.
#pragma once
#include <cstdint>

namespace elDraw {

struct TransitionState {
    std::int32_t Counter = 0;    // 0 none; 1..10 the step the next Flip draws
    std::int32_t Direction = 0;  // +1 fade-out, -1 fade-in, 0 none
    std::int32_t Style = 0;      // 0 tile fade, 1..12 wipes (a setting)
    std::int32_t Steps = 0;      // step count of styles 2..12 (a setting)
};
extern TransitionState Transition;

// Object number of the 640 x 48 strip of ten fade tiles; 0 until loaded.
extern std::int32_t FadeTiles;

struct OverlayState {
    std::int32_t Shown = 0;
    std::int32_t Page = 0;      // object of the page picture, 0 none
    std::int32_t Backdrop = 0;  // object of the 64 x 48 backdrop tile
    std::int32_t PageHeight = 0;
    float Scroll = 0.0f;        // page row at the top of ClipRect
    float DriftX = 0.0f;        // backdrop offset in (-64, 0]
    float DriftY = 0.0f;        // backdrop offset in (-48, 0]
};
extern OverlayState Overlay;

// Transition step, overlay, then the back buffer to the screen.
void Flip();
void FadeOut();
void FadeIn();
int LoadFadeTiles(const char* name);
void LoadOverlay(const char* pageName, const char* backdropName, int pageHeight);
void ToggleOverlay();

}  // namespace elDraw
