/// @file
/// Software blitters: a rectangle of an object drawn onto the back buffer at its
/// own size, every pixel computed on locked 16-bit surface memory. Arguments
/// follow the placed blit (destination x and y, the effect's parameters, the
/// object, the source rectangle), and the rectangle is cut to ClipRect by the
/// same rule. A source pixel of 0 (black) is transparent; the object's colour
/// key plays no part. Each returns 1 when the blit is done or there is nothing
/// to draw, 0 when a surface cannot be locked. On a display that is not 16 bits
/// per pixel they draw nothing and return 0.
#pragma once

namespace elDraw {

/// 50% mix with the destination, field by field rounded down.
int PutHalf(int x, int y, int object, int left, int top, int right, int bottom);
/// trunc(s * alpha + d * (1 - alpha)) in every field.
int PutAlpha(int x, int y, float alpha, int object, int left, int top, int right, int bottom);
/// PutAlpha with an alpha of its own for each field.
int PutAlphaRGB(int x, int y, float redAlpha, float greenAlpha, float blueAlpha, int object,
                int left, int top, int right, int bottom);
/// Field sums, each saturated at the field's maximum.
int PutAdd(int x, int y, int object, int left, int top, int right, int bottom);
/// Each destination field less the source's red value, not below 0.
int PutSub(int x, int y, int object, int left, int top, int right, int bottom);
/// The source's kept fields (nonzero keep arguments), the others 0.
int PutMask(int x, int y, int keepRed, int keepGreen, int keepBlue, int object, int left, int top,
            int right, int bottom);
/// The source's fields scaled by factor and truncated; not clamped (above 1 a
/// field spills into its neighbour).
int PutBright(int x, int y, float factor, int object, int left, int top, int right, int bottom);
/// PutBright with a factor of its own for each field.
int PutBrightRGB(int x, int y, float redFactor, float greenFactor, float blueFactor, int object,
                 int left, int top, int right, int bottom);
/// The average of a size x size box of the source, starting at the pixel and
/// pulled back at the clipped area's right and bottom edges. A size larger than
/// the clipped area is cut to it; a size below 1 draws nothing.
int PutBlur(int x, int y, int size, int object, int left, int top, int right, int bottom);
/// A grey made from the source's three fields.
int PutGray(int x, int y, int object, int left, int top, int right, int bottom);

}  // namespace elDraw
