/// @file
/// Screen pixel effects: a rectangle of the back buffer reworked in place on
/// locked 16-bit memory. The rectangle is (x, y) and a width and height taken
/// as unsigned values; it is not cut to ClipRect but to the back buffer (and,
/// for the zooms, so that its enlargement fits object 0). Each returns 1 when
/// done, 0 when a lock failed or a surface is not 16 bits per pixel.
#pragma once

namespace elDraw {

/// The picture moved up by one row and partly smeared: each row from the
/// rectangle's second on rewrites the row above it, a plain copy where the skip
/// counter comes round (at random one to three pixels apart), its 2 x 2 box
/// average otherwise. The bottom row keeps its pixels. The fade variant lowers
/// the averaged pixels' faded fields (nonzero fade arguments) by 1 as well.
/// Widths and heights below 2 change nothing.
int RiseRect(int x, int y, int w, int h);
/// RiseRect with the averaged pixels' chosen fields lowered by 1.
int RiseRectFade(int fadeRed, int fadeGreen, int fadeBlue, int x, int y, int w, int h);
/// Every pixel the average of the 2 x 2 box from it to the right and down,
/// worked in place in order (the last column and row average the box that ends
/// there, over pixels already done). Widths and heights below 2 change nothing.
int BlurRect(int x, int y, int w, int h);
/// BlurRect with every pixel's chosen fields (nonzero fade arguments) lowered by 1.
int BlurRectFade(int fadeRed, int fadeGreen, int fadeBlue, int x, int y, int w, int h);
/// The rectangle enlarged two or four times into object 0 and put back, unkeyed
/// and clipped, at (x, y). sparse: each pixel fills only the top-left pixel
/// (2x) or 2 x 2 quarter (4x) of its cell, the rest of object 0 keeping what it held.
int ZoomRect2(int x, int y, int w, int h, int sparse);
/// ZoomRect2, four times.
int ZoomRect4(int x, int y, int w, int h, int sparse);

}  // namespace elDraw
