/// @file
/// Software blitters that transform the sprite: a ripple, and rotations by a
/// whole number of degrees into a destination rectangle, optionally zoomed,
/// tiled with mirroring, and tinted. Pixels are 16-bit words of locked
/// surfaces with the fields of PixelFormat, as for the same-size software
/// blitters; every pixel written lies inside ClipRect and the back buffer. Each
/// returns 1 when done or when there is nothing to draw, 0 when a surface
/// cannot be locked or is not 16 bits per pixel.
///
/// Angles are taken modulo 360 (-90 turns as 270 does, 450 as 90); a positive
/// angle turns the picture counter-clockwise on the screen. A source rectangle
/// that is empty or not inside its object draws nothing, and so does a
/// destination rectangle more than 2^20 pixels wide or high.
#pragma once

namespace elDraw {

/// The clipped source rectangle at (x, y), every step-th row and column,
/// each sample moved down by a ripple of amplitude and frequency, its
/// position sheared (column + row * shear) and scaled; black is copied too.
/// A step below 1 draws nothing.
int PutWave(int x, int y, int amplitude, int frequency, int step, float scale, float shear,
            int object, int left, int top, int right, int bottom);

/// The source centred in the destination rectangle (destLeft..destRight,
/// destTop..destBottom) and turned by angle degrees about the destination's
/// centre; black is transparent.
int PutRotate(int destLeft, int destTop, int destRight, int destBottom, int angle, int object,
              int left, int top, int right, int bottom);
/// The whole destination filled with the turned source repeated, mirrored
/// about the source's left and top edges.
int PutRotateTile(int destLeft, int destTop, int destRight, int destBottom, int angle, int object,
                  int left, int top, int right, int bottom);
/// Turned and enlarged by zoom (above 1 enlarges), anchored where the unzoomed
/// source's top-left corner lands.
int PutRotateZoom(int destLeft, int destTop, int destRight, int destBottom, int angle, float zoom,
                  int object, int left, int top, int right, int bottom);
/// PutRotateZoom with the destination filled as by PutRotateTile.
int PutRotateZoomTile(int destLeft, int destTop, int destRight, int destBottom, int angle,
                      float zoom, int object, int left, int top, int right, int bottom);
/// Tiled, with zooms that grow by their steps after every destination row,
/// each stored pixel's fields scaled by the factors (truncated, not clamped).
int PutRotateZoomTileRGB(int destLeft, int destTop, int destRight, int destBottom, int angle,
                         float zoomX, float zoomStepX, float zoomY, float zoomStepY,
                         float redFactor, float greenFactor, float blueFactor, int object, int left,
                         int top, int right, int bottom);

}  // namespace elDraw
