// PNG frames: the frame as 8-bit RGB rows, written by the module "png".
#include "platform/core/outputs/png_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/core/draw/bmp.h"
#include "platform/core/draw/png_module.h"
#include "platform/core/system/ending.h"
#include "platform/core/system/module.h"

EL_MODULE_LINKED(png);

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

// The bytes under the name with ".part" added, renamed to path once all of
// them are written: path is a whole file or none.
bool WriteWhole(const std::string& path, const std::vector<std::uint8_t>& bytes,
                std::string& reason) {
    const std::string part = path + ".part";
    int fd = open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        reason = std::strerror(errno);
        return false;
    }
    int error = 0;
    for (std::size_t done = 0; done < bytes.size() && !error;) {
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0) done += std::size_t(n);
        else if (n < 0 && errno != EINTR) error = errno;
    }
    if (close(fd) != 0 && !error) error = errno;
    if (!error && rename(part.c_str(), path.c_str()) != 0) error = errno;
    if (!error) return true;
    unlink(part.c_str());
    reason = std::strerror(error);
    return false;
}

}  // namespace

bool WriteFramePng(const std::string& path, const FrameView& frame, std::string* error) {
    if (!ValidFrame(frame, error)) return false;
    std::vector<std::uint8_t> rgb = ToRgb(frame), bytes;
    std::string reason;
    auto* png = static_cast<const PngModule*>(LoadModule("png", el_png_module, reason));
    if (!png || !png->encodeRgb(rgb.data(), frame.width, frame.height, bytes, reason) ||
        !WriteWhole(path, bytes, reason))
        return Fail(error, path + ": " + reason);
    return true;
}

void RecordFrame(const std::string& folder, long number, const FrameView& frame) {
    char name[32];
    std::snprintf(name, sizeof name, "/%06ld.png", number);
    std::string error;
    if (!WriteFramePng(folder + name, frame, &error))
        EndForFailedOutput("cannot record frame " + std::to_string(number) + ": " + error);
}

}  // namespace pf
