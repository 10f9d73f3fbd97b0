// Reading an .ico file's best picture into straight ARGB pixels.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace pf::sdl {

struct IconPicture {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;  // rows top down, 0xAARRGGBB
};

// Picks the largest picture of the icon file (the deepest colours among equals)
// and decodes it: uncompressed 1, 4, 8, 24 and 32-bit pictures with their
// transparency masks, and PNG pictures. False for damaged or unknown data.
bool DecodeIconFile(const void* data, std::size_t size, IconPicture& out);

}  // namespace pf::sdl
