// PNG files through libpng's simplified interface: the module "png".
#include <png.h>

#include <cstring>

#include "platform/core/draw/png_module.h"
#include "platform/core/system/module.h"

namespace {

bool EncodeRgb(const std::uint8_t* rgb, int width, int height, std::vector<std::uint8_t>& png,
               std::string& reason) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGB;
    image.flags = PNG_IMAGE_FLAG_FAST;  // recording speed matters more than file size
    // Room for the largest encoding, cut to the encoding's size.
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    png.resize(size);
    bool ok = png_image_write_to_memory(&image, png.data(), &size, 0, rgb, 0, nullptr);
    png.resize(ok ? size : 0);
    if (!ok) {
        reason = image.message[0] ? image.message : "encoding failed";
        png_image_free(&image);
    }
    return ok;
}

bool ReadArgb(const void* data, std::size_t size, int maxSide, int& width, int& height,
              std::vector<std::uint32_t>& argb) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) return false;
    // Only the header has been read here, so an oversized picture is refused before its pixels are
    // allocated.
    if (image.width == 0 || image.height == 0 || image.width > png_uint_32(maxSide) ||
        image.height > png_uint_32(maxSide)) {
        png_image_free(&image);
        return false;
    }
    image.format = PNG_FORMAT_BGRA;  // little-endian 0xAARRGGBB words
    width = int(image.width);
    height = int(image.height);
    argb.assign(std::size_t(width) * height, 0);
    // On failure here width, height and argb have already been overwritten, so callers must go by
    // the result.
    if (!png_image_finish_read(&image, nullptr, argb.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    return true;
}

const pf::PngModule files{EncodeRgb, ReadArgb};

}  // namespace

EL_MODULE_ENTRY(png, files)
