// A proportional font picture whose every pixel names its place, so a drawn
// glyph shows which part of the picture it came from.
#pragma once
#include <cstdint>

#include "el/fonts/prop_font.h"
#include "tests/soft_blit/screen_fixture.h"

namespace showtest {

constexpr int PropPictureWidth = 634, PropPictureHeight = 90;

// Picture pixel (x, y): never black, different everywhere.
inline std::uint16_t PropPattern(int x, int y) { return std::uint16_t(1 + x + PropPictureWidth * y); }

// Makes the picture and sets PropFontObject to it.
inline void MakePropPicture() {
    PropFontObject = elDraw::CreateObject(PropPictureWidth, PropPictureHeight, 2);
    ASSERT_GE(PropFontObject, 2);
    Locked lock(elDraw::ObjectTable[PropFontObject].Surface);
    for (int y = 0; y < PropPictureHeight; ++y)
        for (int x = 0; x < PropPictureWidth; ++x) lock.Pixel16(x, y) = PropPattern(x, y);
}

}  // namespace showtest
