// 16-bit pixels widened to 8 bits per colour, so that the picture on the screen
// does not depend on how a renderer converts them (5:6:5 white stays 255, 255, 255).
#pragma once
#include <cstdint>

namespace pf::sdl {

// The 8-bit value of an n-bit field value by bit replication.
std::uint8_t Widen(std::uint32_t value, int bits);

// Every bit of a widened field is a copy of one bit of the pixel, so a pixel's
// 0x00RRGGBB is the OR of what its low byte and its high byte give alone: two
// tables of 256 words.
class WideningTable {
public:
    // For 16-bit pixels with these masks; false when a mask is not one run of bits.
    bool Build(std::uint32_t rMask, std::uint32_t gMask, std::uint32_t bMask);
    // Rows of 16-bit pixels to 0x00RRGGBB words, each pixel scale x scale of
    // them: each row widened and repeated across into the first of its
    // output rows, which is then copied to the other scale - 1.
    void Convert(const std::uint8_t* source, long sourcePitch, int width, int height,
                 std::uint8_t* target, long targetPitch, int scale = 1) const;
    // One row of count pixels, each repeated scale times across.
    void Row(const std::uint16_t* in, int count, std::uint32_t* out, int scale) const;
    std::uint32_t operator[](std::uint16_t pixel) const { return low_[pixel & 0xFF] | high_[pixel >> 8]; }
    // A 16-bit pixel that widens to the same 0x00RRGGBB as the one rgb was
    // widened from (the fields' top bits, which are all widening keeps).
    std::uint16_t Narrowed(std::uint32_t rgb) const;

private:
    bool built_ = false;
    bool rgb565_ = false;  // the usual layout, widened eight pixels at a time
    std::uint32_t low_[256] = {}, high_[256] = {};
    std::uint32_t masks_[3] = {0, 0, 0};
    int shifts_[3] = {0, 0, 0}, bits_[3] = {0, 0, 0};
};

}  // namespace pf::sdl
