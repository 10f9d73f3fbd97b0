// A picture as it is drawn into a window's pixels (0x00RRGGBB, scaled by a
// whole factor): a new frame is compared with what the pixels hold and
// widened into them only where it differs, so that the pixels are their own
// record of the last frame and no copy of it is kept.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/system/backend.h"
#include "platform/sdl/widen.h"

namespace pf::sdl {

// 16-bit pixels of a picture: its top left, rows pitch bytes apart.
struct Picture16 {
    const std::uint8_t* pixels = nullptr;
    long pitch = 0;
    int width = 0, height = 0;
};

// Where a picture is drawn: the pixel of its top left, rows pitch bytes
// apart, each of its pixels scale x scale of them.
struct Drawing {
    std::uint8_t* pixels = nullptr;
    long pitch = 0;
    int scale = 1;
};

class DrawnPicture {
public:
    // Builds the widening for the frame's pixels; false when they cannot be
    // widened (not 16-bit, unusual masks).
    bool Widens(const FrameView& frame);
    // What may have changed of the part (the frame's damage, cut to the part,
    // in its coordinates), rectangles that overlap joined where the joined one
    // is no larger than the two: the areas of a sprite before and after a move
    // are then read once.
    static void Damage(const FrameView& frame, const RECT& part, std::vector<RECT>& areas);
    // The areas of in widened into out; the rectangles to send for them
    // (picture coordinates) go to changed. Areas the damage names are
    // widened and sent as they are: reading what out holds to compare would
    // cost about as much as writing it. Where all may have changed (after a
    // lock of the frame) the areas are compared with out instead, and become
    // the runs of 8-pixel groups that differ in bands of rows, joined with
    // the band above where they line up.
    void Update(const Picture16& in, const Drawing& out, const std::vector<RECT>& areas, bool compare,
                std::vector<RECT>& changed);
    // All of in widened into out.
    void Whole(const Picture16& in, const Drawing& out) const;
    // The picture of width x height pixels read back from where it was drawn
    // (before that goes: a new size of window), valid until the next call.
    Picture16 ReadBack(const Drawing& from, int width, int height);

private:
    // The area of in widened into out, whatever out holds.
    void WidenRows(const Picture16& in, const Drawing& out, const RECT& area) const;
    void CompareArea(const Picture16& in, const Drawing& out, const RECT& area, std::vector<RECT>& changed);
    // Widens row y of the area into row_, compares it with out and copies the
    // 8-pixel groups from the first to the last that differ; their numbers go
    // to first and last (false when none differs), and with marks each that
    // differs is marked.
    bool UpdateRow(const Picture16& in, const Drawing& out, const RECT& area, LONG y, int& first,
                   int& last, std::uint8_t* marks);

    WideningTable widening_;
    std::vector<std::uint32_t> row_;
    std::vector<std::uint8_t> groups_;
    std::vector<std::uint16_t> readBack_;
};

// Rows of a changed area are taken in bands of this many, and in each the
// runs of 8-pixel groups that differ become rectangles.
constexpr int BandHeight = 8;
// Adds r to changed, joined with a rectangle just above it of the same columns.
void AddChanged(const RECT& r, std::vector<RECT>& changed);
// Adds the runs of marked 8-pixel groups (from left, cut at right) of the band
// of rows from top to bottom to changed, short gaps bridged.
void AddChangedRuns(const std::vector<std::uint8_t>& groups, LONG left, LONG right, LONG top, LONG bottom,
                    std::vector<RECT>& changed);

// Asks for rows of an area (bytes wide, rows pitch bytes apart) to be brought
// into the cache ahead of their use, while budget (64-byte lines) lasts: the
// areas of a frame are small and scattered, and memory left since the frame
// before is far away, so that reading them row by row mostly waits.
void PrefetchRows(const std::uint8_t* first, long pitch, long bytes, long rows, long& budget);
// What one frame's areas may ask to be brought into the cache (64-byte lines).
constexpr long PrefetchBudget = 8192;

}  // namespace pf::sdl
