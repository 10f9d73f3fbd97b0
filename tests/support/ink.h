// What a drawing changed: the pixels that differ from the background, their
// bounding box and the values seen there.
#pragma once
#include <algorithm>
#include <set>

#include "platform/types.h"

struct Ink {
    RECT box{1 << 30, 1 << 30, -(1 << 30), -(1 << 30)};
    long count = 0;
    std::set<DWORD> values;
    int Width() const { return box.right - box.left; }
    int Height() const { return box.bottom - box.top; }
};

// pixel(x, y) gives the raw value at (x, y) of a width x height picture.
template <typename Pixel>
Ink InkOf(int width, int height, DWORD background, Pixel pixel) {
    Ink ink;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const DWORD v = pixel(x, y);
            if (v == background) continue;
            ++ink.count;
            ink.values.insert(v);
            ink.box.left = std::min<LONG>(ink.box.left, x), ink.box.right = std::max<LONG>(ink.box.right, x + 1);
            ink.box.top = std::min<LONG>(ink.box.top, y), ink.box.bottom = std::max<LONG>(ink.box.bottom, y + 1);
        }
    return ink;
}
