// The module "png": PNG files through libpng.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pf {

struct PngModule {
    // Encodes height rows of width 8-bit R, G, B triples as an RGB PNG file's
    // bytes; on failure false with the reason set.
    bool (*encodeRgb)(const std::uint8_t* rgb, int width, int height,
                      std::vector<std::uint8_t>& png, std::string& reason);
    // Decodes a PNG file in memory of at most maxSide pixels a side into rows
    // of 0xAARRGGBB words, top down; false for damaged or larger pictures.
    bool (*readArgb)(const void* data, std::size_t size, int maxSide, int& width, int& height,
                     std::vector<std::uint32_t>& argb);
};

}  // namespace pf
