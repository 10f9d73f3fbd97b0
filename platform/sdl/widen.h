// 16-bit pixels widened to 8 bits per colour, so that the picture on the screen
// does not depend on how a renderer converts them (5:6:5 white stays 255, 255, 255).
#pragma once
#include <cstdint>
#include <vector>

namespace pf::sdl {

// The 8-bit value of an n-bit field value by bit replication.
std::uint8_t Widen(std::uint32_t value, int bits);

class WideningTable {
public:
    // For 16-bit pixels with these masks; false when a mask is not one run of bits.
    bool Build(std::uint32_t rMask, std::uint32_t gMask, std::uint32_t bMask);
    // Rows of 16-bit pixels to 0x00RRGGBB words.
    void Convert(const std::uint8_t* source, long sourcePitch, int width, int height,
                 std::uint8_t* target, long targetPitch) const;
    std::uint32_t operator[](std::uint16_t pixel) const { return table_[pixel]; }

private:
    std::vector<std::uint32_t> table_;
    std::uint32_t masks_[3] = {0, 0, 0};
};

}  // namespace pf::sdl
