// The program's icon as the PNG file that desktops show next to its launcher.
//
//   icon_png ICON_FILE PNG_FILE
//
// Writes the icon file's largest picture, with its transparency.
#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/sdl/icon_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: icon_png ICON_FILE PNG_FILE\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<char> data{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    pf::sdl::IconPicture picture;
    if (data.empty() || !pf::sdl::DecodeIconFile(data.data(), data.size(), picture)) {
        std::fprintf(stderr, "icon_png: %s: not an icon file\n", argv[1]);
        return 1;
    }
    // 0xAARRGGBB words, stored little-endian: B, G, R, A.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = PNG_FORMAT_BGRA;
    if (!png_image_write_to_file(&image, argv[2], 0, picture.argb.data(), 0, nullptr)) {
        std::fprintf(stderr, "icon_png: %s: %s\n", argv[2], image.message);
        png_image_free(&image);
        return 1;
    }
    return 0;
}
