// PNG frames: the frame as 8-bit RGB rows, written by the module "png".
#include "platform/core/outputs/png_writer.h"

#include <cstdint>
#include <vector>

#include "platform/core/draw/bmp.h"
#include "platform/core/draw/png_module.h"
#include "platform/core/system/module.h"

MORIVEL_MODULE_LINKED(png);

namespace pf {

namespace {

bool Fail(std::string* error, const std::string& reason) {
    if (error) *error = reason;
    return false;
}

bool ValidFrame(const FrameView& frame, std::string* error) {
    if (frame.pixels == nullptr || frame.width <= 0 || frame.height <= 0)
        return Fail(error, "empty frame");
    if (frame.bpp != 16 && frame.bpp != 24 && frame.bpp != 32)
        return Fail(error, "unsupported pixel depth " + std::to_string(frame.bpp));
    if (frame.pitch < long(frame.width) * (frame.bpp / 8))
        return Fail(error, "row pitch smaller than the frame width");
    return true;
}

std::uint32_t PixelAt(const std::uint8_t* row, int x, int bytes) {
    const std::uint8_t* p = row + std::size_t(x) * bytes;
    std::uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= std::uint32_t(p[i]) << (8 * i);
    return v;
}

// The frame as packed 8-bit R, G, B rows.
std::vector<std::uint8_t> ToRgb(const FrameView& frame) {
    ColorField r(frame.rMask), g(frame.gMask), b(frame.bMask);
    int bytes = frame.bpp / 8;
    std::vector<std::uint8_t> rgb(std::size_t(frame.width) * frame.height * 3);
    std::uint8_t* out = rgb.data();
    for (int y = 0; y < frame.height; ++y) {
        const std::uint8_t* row = static_cast<const std::uint8_t*>(frame.pixels) + y * frame.pitch;
        for (int x = 0; x < frame.width; ++x) {
            std::uint32_t v = PixelAt(row, x, bytes);
            *out++ = std::uint8_t(r.Widen(v));
            *out++ = std::uint8_t(g.Widen(v));
            *out++ = std::uint8_t(b.Widen(v));
        }
    }
    return rgb;
}

}  // namespace

bool WriteFramePng(const std::string& path, const FrameView& frame, std::string* error) {
    if (!ValidFrame(frame, error)) return false;
    std::vector<std::uint8_t> rgb = ToRgb(frame);

    std::string reason;
    auto* png = static_cast<const PngModule*>(LoadModule("png", morivel_png_module, reason));
    if (!png || !png->writeRgb(path, rgb.data(), frame.width, frame.height, reason))
        return Fail(error, path + ": " + reason);
    return true;
}

}  // namespace pf
