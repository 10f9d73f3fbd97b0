// The part of the last frame that a window shows, kept as 16-bit pixels, and
// what a new frame changes of it: the streaming-texture presenter widens and
// uploads only that (a texture cannot be read back to compare with).
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/system/backend.h"
#include "platform/sdl/widen.h"

namespace pf::sdl {

class ShownFrame {
public:
    // Takes the part of the frame; the rectangles (part coordinates) that
    // differ from the copy go to changed. False when the frame cannot be
    // taken (not 16-bit, unusual masks). A part of a new size, or a frame
    // marked all changed, is compared whole; so is everything after Forget.
    bool Take(const FrameView& frame, const RECT& part, std::vector<RECT>& changed);
    // The next frame is compared whole (the picture was lost or moved).
    void Forget() { all_ = true; }
    // The part's size changed with the last Take.
    bool Resized() const { return resized_; }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // The area of the copy widened to 0x00RRGGBB, scaled, with its top left
    // at (x0, y0) of pixels (rows pitch bytes apart).
    void Widen(const RECT& area, int scale, std::uint8_t* pixels, long pitch, int x0, int y0) const;
private:
    void TakeArea(const FrameView& frame, const RECT& part, const RECT& area, std::vector<RECT>& out);
    // The copy's pixel at (x, y) of the part.
    std::uint16_t* Kept(LONG x, LONG y) {
        return &copy_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
    }
    const std::uint16_t* Kept(LONG x, LONG y) const {
        return &copy_[std::size_t(y) * std::size_t(width_) + std::size_t(x)];
    }

    WideningTable widening_;
    std::vector<std::uint16_t> copy_;
    int width_ = 0, height_ = 0;
    bool all_ = true, resized_ = false;
    std::vector<std::uint8_t> groups_;
};

}  // namespace pf::sdl
