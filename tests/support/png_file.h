// 8-bit RGB pictures in PNG files, for tests that read recorded frames or keep
// screenshots (libpng's simplified interface).
#pragma once
#include <png.h>

#include <string>
#include <vector>

struct RgbImage {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;  // rows of R, G, B bytes
};

inline bool ReadPng(const std::string& path, RgbImage& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    out.width = int(image.width);
    out.height = int(image.height);
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}

inline bool WritePng(const std::string& path, const RgbImage& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = unsigned(picture.width);
    image.height = unsigned(picture.height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr) != 0;
}
