// The frame as the canvas takes it: RGBA bytes, converted only where the
// frame may have changed.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/system/backend.h"

namespace pf::web {

class FramePixels {
public:
    // Converts what may have changed; the rectangles to show again (left,
    // top, right, bottom, not overlapping) go to rects.
    void Update(const FrameView& frame, std::vector<std::int32_t>& rects);
    const std::uint8_t* Bytes() const {
        return reinterpret_cast<const std::uint8_t*>(rgba_.data());
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    void Convert(const FrameView& frame, const RECT& r);
    std::uint32_t Rgba(std::uint32_t pixel) const;

    int width_ = 0, height_ = 0, bpp_ = 0;
    DWORD r_ = 0, g_ = 0, b_ = 0;
    bool rgb565_ = false;
    std::vector<std::uint32_t> table_;  // other 16-bit pixels -> RGBA
    std::vector<std::uint32_t> rgba_;
    // Scratch of the merging: the rectangles, the spans of a row and of the band above it.
    std::vector<RECT> areas_, merged_;
    std::vector<std::pair<LONG, LONG>> spans_, band_;
};

// The union of rectangles as rectangles that do not overlap: bands of rows
// that the same spans cover, a rectangle for each span.
void MergeAreas(std::vector<RECT>& areas, std::vector<std::pair<LONG, LONG>>& spans,
                std::vector<std::pair<LONG, LONG>>& band, std::vector<RECT>& out);

}  // namespace pf::web
