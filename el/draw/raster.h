/// @file
/// Raster effects: an object's rectangle drawn onto the back buffer as a moving
/// or distorted picture, one-pixel line by line (or tile by tile) with the
/// keyed, clipped elDraw::Put, and the stretched and mirrored blits through
/// object 0. The animated effects advance their own state by FrameDelta on every
/// call, so a program calls each of them once per frame.
///
/// Degenerate arguments draw nothing rather than loop or divide by zero: a
/// mosaic step below 1, a roll of fewer than 2 lines, and tiles of a width or
/// height below 1. The animated effects still advance their state then.
#pragma once
#include <cstdint>

#include "platform/ddraw.h"

namespace elDraw {

/// The animation state of each effect, shared by all its calls (two uses of one
/// effect in a frame advance it twice). Phases are in degrees, scrolls in lines
/// or pixels.
struct RasterEffectState {
    float WobblePhase = 0.0f;     ///< PutWobble's phase
    std::int32_t WobbleSign = 1;  ///< sign of the next alternated line
    ///@{
    /// ScrollTiles' offsets, -tile size..0.
    float TileScrollX = 0.0f, TileScrollY = 0.0f;
    ///@}
    float WobbleScrollPhase = 0.0f;  ///< PutWobbleScroll's phase
    float WobbleScrollLines = 0.0f;  ///< PutWobbleScroll's scroll
    float WaveTilePhase = 0.0f;      ///< WaveTiles' phase
    float WaveTileScroll = 0.0f;     ///< WaveTiles' scroll
    float RollPhase = 0.0f;          ///< PutRoll's phase, in lines
    std::int32_t RollNextRow = 0;    ///< carried from call to call
};
/// The effects' state.
extern RasterEffectState RasterState;

/// Line i of (left..right) x (top..bottom) goes to (x + o, y + i - top), with
/// o = trunc(amplitude * cos(a degrees)), a = i / period (i when period is 0)
/// plus the whole degrees of the phase. With alternate set, o takes a sign that
/// flips from line to line and from call to call. Then the phase moves by
/// speed degrees per second (360 taken off once it reaches 360).
void PutWobble(int x, int y, int amplitude, int period, float speed, int object, int left,
               int top, int right, int bottom, int alternate);
/// The whole screen tiled with the rectangle, scrolling at the speeds (pixels
/// per second): Width / w + 2 columns and Height / h + 2 rows per call.
void ScrollTiles(float speedX, float speedY, int object, int left, int top, int right, int bottom);
/// As PutWobble without alternation, each line i at row y + i, showing the line
/// that a vertical scroll (lines per second, wrapping) brings there.
void PutWobbleScroll(int x, int y, int amplitude, int period, float phaseSpeed, float scrollSpeed,
                     int object, int left, int top, int right, int bottom);
/// Screen rows screenTop..screenBottom - 1 filled with tiled, wobbling and
/// scrolling lines of the rectangle.
void WaveTiles(int screenTop, int screenBottom, int amplitude, int period, float phaseSpeed,
               float scrollSpeed, int object, int left, int top, int right, int bottom);
/// Every step-th line repeated on step rows.
void PutMosaic(int x, int y, int step, int object, int left, int top, int right, int bottom);
/// The rectangle scaled to width x height at (x, y), keyed. With HardwareStretch
/// a stretching Blt onto the back buffer with the object's key (ClipRect does
/// not apply). Otherwise StretchBlt into the top left width x height of object
/// 0, which it overwrites, and a put of that corner keyed black and clipped to
/// ClipRect. A destination that does not lie wholly inside the back buffer,
/// which Blt refuses, takes the second way even with HardwareStretch, so its
/// visible part is drawn (with those two side effects). A negative width or
/// height draws nothing and leaves object 0 alone (use PutMirror to mirror).
/// Returns the Blt's status (DDERR_INVALIDRECT for a negative extent) or the put's.
HRESULT PutStretch(int x, int y, int object, int left, int top, int right, int bottom, int width,
                   int height);
/// The rectangle through object 0, mirror 0 unchanged, 1 left to right, 2 top to
/// bottom, 3 both; other values draw what object 0 holds. Keyed black.
void PutMirror(int x, int y, int mirror, int object, int left, int top, int right, int bottom);
/// step > 0: lines top + step, top + 2 step, ... at their own rows; step < 0:
/// random gaps of 1..-step lines; 0 draws nothing.
void PutScanlines(int x, int y, int step, int object, int left, int top, int right, int bottom);
/// Each line shifted by a random -amount..amount - 1; amount <= 0 is a plain Put.
void PutJitter(int x, int y, int amount, int object, int left, int top, int right, int bottom);
/// The rectangle's H = bottom - top lines folded over a cylinder that rolls by
/// speed lines per second (its phase falls for direction 0 and grows
/// otherwise): for k = 0..H - 1, line k of the object (counted from the
/// object's top, not from top) is spread over the rows from the one past the
/// previous line's to its own (y + H/2 + cos((k + phase) 2 pi / (H - 1)) H/2),
/// or hidden when that lies above. The row count goes on from call to call.
/// Unkeyed.
void PutRoll(int x, int y, int direction, float speed, int object, int left, int top, int right,
             int bottom);

}  // namespace elDraw
