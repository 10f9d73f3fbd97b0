// What is known of a surface's pixels: the rectangles drawn since its one
// colour was laid, and the stale areas a whole fill leaves.
#pragma once
#include <cstddef>
#include <cstring>
#include <memory>
#include <utility>

#include "platform/types.h"

namespace pf {

// Up to a fixed number of rectangles, appended field by field (a rectangle
// built on the stack and then copied whole would wait on its four stores).
class RectList {
public:
    static constexpr std::size_t Capacity = 256;
    RectList() = default;
    RectList(const RectList& other) { *this = other; }
    RectList(RectList&& other) noexcept { *this = std::move(other); }
    RectList& operator=(RectList&& other) noexcept {
        data_ = std::move(other.data_);
        size_ = other.size_;
        other.size_ = 0;
        return *this;
    }
    RectList& operator=(const RectList& other) {
        if (this == &other) return *this;
        if (other.size_ && !data_) data_.reset(new RECT[Capacity]);
        if (other.size_) std::memcpy(data_.get(), other.data_.get(), other.size_ * sizeof(RECT));
        size_ = other.size_;
        return *this;
    }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return size_; }
    const RECT* begin() const { return data_.get(); }
    const RECT* end() const { return data_.get() + size_; }
    const RECT& front() const { return data_[0]; }
    const RECT& back() const { return data_[size_ - 1]; }
    RECT* data() { return data_.get(); }
    void clear() { size_ = 0; }
    // Keeps the first count (no more than held).
    void Shorten(std::size_t count) { size_ = count; }
    // With fewer than Capacity rectangles held.
    __attribute__((always_inline)) void Append(LONG left, LONG top, LONG right, LONG bottom) {
        if (!data_) data_.reset(new RECT[Capacity]);
        RECT& r = data_[size_++];
        r.left = left;
        r.top = top;
        r.right = right;
        r.bottom = bottom;
    }

private:
    std::unique_ptr<RECT[]> data_;
    std::size_t size_ = 0;
};

// What is known of a surface's pixels: every pixel outside the rectangles
// holds one colour (the raw pixel value), or, when not uniform, nothing.
// Rectangles are added for everything drawn since the colour was laid; when
// there are too many they are merged into their bounding box.
//
// A whole fill leaves the larger rectangles it would refill stale: they hold
// the colour as far as anyone can tell, but their pixels are filled only when
// they are read or drawn on in part (FillStale), and not at all when a copy
// covers them whole first (a sprite drawn again where it was).
struct Damage {
    static constexpr std::size_t MaxRects = RectList::Capacity;
    bool uniform = true;
    DWORD color = 0;
    RectList rects;
    mutable RectList stale;   // of color, not yet filled
    mutable RECT staleBox{};  // around them

    void Lay(DWORD value) {
        uniform = true;
        color = value;
        rects.clear();
        stale.clear();
    }
    // After FillStale: nothing of what was laid is known any more.
    void Unknown() {
        uniform = false;
        rects.clear();
    }
    __attribute__((always_inline)) void Add(LONG left, LONG top, LONG right, LONG bottom) {
        if (right > left && bottom > top) AddNonEmpty(left, top, right, bottom);
    }
    __attribute__((always_inline)) void AddNonEmpty(LONG left, LONG top, LONG right, LONG bottom) {
        if (!uniform) return;
        if (!rects.empty()) {
            // After a merge most fall inside the box, which stays first.
            const RECT& last = rects.back();
            const RECT& first = rects.front();
            if ((left >= last.left && top >= last.top && right <= last.right &&
                 bottom <= last.bottom) ||
                (left >= first.left && top >= first.top && right <= first.right &&
                 bottom <= first.bottom))
                return;
            if (rects.size() >= MaxRects) MergeAll();
        }
        rects.Append(left, top, right, bottom);
    }
    void Add(const RECT& r) { Add(r.left, r.top, r.right, r.bottom); }
    void MergeAll();
};

}  // namespace pf
