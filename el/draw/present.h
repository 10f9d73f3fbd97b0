/// @file
/// Frame presentation, screen transitions and the page overlay.
#pragma once
#include <cstdint>

namespace elDraw {

/// The screen transition that elDraw::Flip lays over the next ten frames.
struct TransitionState {
    std::int32_t Counter = 0;    ///< 0 none; 1..10 the step the next Flip draws
    std::int32_t Direction = 0;  ///< +1 fade-out, -1 fade-in, 0 none
    std::int32_t Style = 0;      ///< 0 tile fade, 1..12 wipes (a setting)
    std::int32_t Steps = 0;      ///< step count of styles 2..12 (a setting)
};
/// The transition.
extern TransitionState Transition;

/// Object number of the 640 x 48 strip of ten fade tiles; 0 until loaded.
extern std::int32_t FadeTiles;

/// The page overlay: a picture scrolled with the arrow keys over a drifting
/// backdrop, drawn by elDraw::Flip over the frame while it is shown.
struct OverlayState {
    std::int32_t Shown = 0;       ///< 1 while the overlay is drawn
    std::int32_t Page = 0;        ///< object of the page picture, 0 none
    std::int32_t Backdrop = 0;    ///< object of the 64 x 48 backdrop tile
    std::int32_t PageHeight = 0;  ///< the page's height as declared; 0: no overlay
    float Scroll = 0.0f;          ///< page row at the top of ClipRect
    float DriftX = 0.0f;          ///< backdrop offset in (-64, 0]
    float DriftY = 0.0f;          ///< backdrop offset in (-48, 0]
};
/// The overlay.
extern OverlayState Overlay;

/// Presents the frame: the running transition's step and the overlay are laid
/// over the back buffer, which then goes to the screen (a flip, or a blit to
/// the window's place). A scene ends its frame with it.
void Flip();
/// Starts a fade-out: the next ten Flips close over the frame (the program's
/// loop then switches to Host.NextScene).
void FadeOut();
/// Starts a fade-in: the next ten Flips open on the frame.
void FadeIn();
/// Loads the strip of fade tiles (640 × 48, ten tiles) with a black key into
/// FadeTiles; its number, or 0.
int LoadFadeTiles(const char* name);
/// Loads (or replaces) the overlay's page and backdrop pictures, black keyed,
/// with the page's height, and scrolls to its top.
void LoadOverlay(const char* pageName, const char* backdropName, int pageHeight);
/// Shows the overlay (when one is loaded) or hides it.
void ToggleOverlay();

}  // namespace elDraw
