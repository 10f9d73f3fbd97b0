// The raster effects without a wave: scrolling tiles, mosaic, scanlines,
// jitter and the rolling fold.
#include <cmath>
#include <cstdint>
#include <numbers>

#include "el/draw/blit.h"
#include "el/draw/display.h"
#include "el/draw/raster.h"
#include "el/draw/soft_blit_kernels.h"
#include "el/system/clock.h"

namespace elDraw {
namespace {

// A tile scroll moved by speed pixels per second and kept within -size..0.
void AdvanceTileScroll(float& scroll, float speed, int size) {
    scroll += elSystem::FrameDelta * speed;
    // A single correction is made per call, which is enough while a frame moves the scroll by less
    // than one tile.
    if (scroll < float(-size)) scroll += float(size);
    if (scroll > 0.0f) scroll -= float(size);
}

// 1..gap, one random draw.
std::int64_t RandomGap(std::int64_t gap) { return elSystem::Random() % gap + 1; }

}  // namespace

void ScrollTiles(float speedX, float speedY, int object, int left, int top, int right, int bottom) {
    RasterEffectState& s = RasterState;
    const int w = right - left, h = bottom - top;
    // Tiles of no width or height would divide by zero: nothing is drawn.
    const bool tiles = w >= 1 && h >= 1;
    const int columns = tiles ? Display.Width / w + 2 : 0, rows = tiles ? Display.Height / h + 2 : 0;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
            Put(i * w + TruncToInt(s.TileScrollX), j * h + TruncToInt(s.TileScrollY), object,
                left, top, right, bottom);
    AdvanceTileScroll(s.TileScrollX, speedX, w);
    AdvanceTileScroll(s.TileScrollY, speedY, h);
}

void PutMosaic(int x, int y, int step, int object, int left, int top, int right, int bottom) {
    if (step < 1) return;
    for (std::int64_t j = top; j < bottom; j += step)
        for (std::int64_t n = j; n < j + step; ++n)
            Put(x, int(y + (n - top)), object, left, int(j), right, int(j + 1));
}

void PutScanlines(int x, int y, int step, int object, int left, int top, int right, int bottom) {
    if (step == 0) return;
    // Widened before the negation, since the lowest int has no positive counterpart in 32 bits.
    // Used for negative steps alone.
    const std::int64_t gap = -std::int64_t(step);
    std::int64_t j = step > 0 ? std::int64_t(top) + step : top + RandomGap(gap);
    while (j < bottom) {
        Put(x, int(y + (j - top)), object, left, int(j), right, int(j + 1));
        j += step > 0 ? step : RandomGap(gap);
    }
}

void PutJitter(int x, int y, int amount, int object, int left, int top, int right, int bottom) {
    if (amount <= 0) {
        Put(x, y, object, left, top, right, bottom);
        return;
    }
    // Amount 3 gives a span of 6: the remainder 0..5 less 3 shifts the line by -3..2.
    const std::int64_t span = 2 * std::int64_t(amount);
    for (int i = top; i < bottom; ++i)
        Put(int(x + elSystem::Random() % span - amount), y + (i - top), object, left, i, right,
            i + 1);
}

void PutRoll(int x, int y, int direction, float speed, int object, int left, int top, int right,
             int bottom) {
    RasterEffectState& s = RasterState;
    const int h = bottom - top;
    const int half = h / 2;
    // The angle divides by h - 1: fewer than 2 lines draw nothing. Line k is
    // the object's line k, counted from its top whatever the rectangle's top.
    for (int k = 0; h >= 2 && k < h; ++k) {
        const double angle = double(float(k) + s.RollPhase) * std::numbers::pi * 2 / (h - 1);
        const int target = TruncToInt(half + std::cos(angle) * half);
        for (int n = s.RollNextRow; n <= target; ++n) PutSolid(x, y + n, object, left, k, right, k + 1);
        s.RollNextRow = target + 1;
    }
    if (direction == 0) {
        s.RollPhase -= elSystem::FrameDelta * speed;
        if (s.RollPhase < 0.0f) s.RollPhase += float(h);
    } else {
        s.RollPhase += elSystem::FrameDelta * speed;
        if (s.RollPhase >= float(h)) s.RollPhase -= float(h);
    }
}

}  // namespace elDraw
