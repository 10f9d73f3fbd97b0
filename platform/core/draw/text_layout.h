// The rules every text engine follows, whatever lays out and draws the
// glyphs: the cell a font request asks for, lines aligned in their room, the
// box of the planes of lines turned by the escapement, and a cache of recent
// texts within a budget of entries and bytes.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/draw/engine.h"

namespace pf::draw {

// A face's metrics per pixel of em size; the underline's top above the baseline.
struct FaceMetrics {
    double ascent = 0.88, descent = 0.12, averageWidth = 0.5;
    double underline = -0.1, underlineThickness = 0.05;
};

// A font as a request makes it of a face: the cell (ascent + descent) is the
// height asked for (a negative height asks for the em size instead, 0 the
// default), and the underline's rows lie inside the cell.
struct CellFont {
    FontMetrics metrics;
    double em = 16;                           // pixels
    int underlineTop = 0, underlineRows = 1;  // from the cell's top
};
// Metrics that are not usable (none measured) are the defaults'.
CellFont CellFor(const FontRequest& request, FaceMetrics face);

// Where a line of that width starts in its room.
int AlignedX(TextAlign align, int room, int width);

// A laid-out line: its cell, relative to the job's origin, and its ink,
// relative to the start of its baseline.
struct LineBox {
    int x, top, width;
    RECT ink;
};

// The image's size and origin for the lines, turned counter-clockwise by the
// escapement (tenths of a degree) with two pixels to spare, its planes
// reaching at most maxReach from the origin each way; the cells go to
// image.cells (unturned). angle gets the turn in radians. False, with the
// image left empty, when the planes would pass maxBytes.
bool PlaceLines(const std::vector<LineBox>& lines, const FontMetrics& metrics, int escapement,
                int maxReach, std::size_t maxBytes, TextImage& image, double& angle);

// The cache key of a job: every field that changes its layout or its pixels.
std::string KeyOf(const TextJob& job);

// Laid-out texts kept for reuse: Laid is the engine's, with a member
// `std::shared_ptr<const TextImage> image` rendered on first use.
template <typename Laid>
class TextCache {
public:
    // The laid text of the job, made by layOut when it is not kept; valid
    // until the next call.
    template <typename LayOut>
    Laid& Get(const TextJob& job, LayOut layOut) {
        std::string key = KeyOf(job);
        auto found = index_.find(key);
        if (found != index_.end()) {
            entries_.splice(entries_.begin(), entries_, found->second);
            return *found->second->laid;
        }
        entries_.push_front(Entry{key, layOut(job)});
        index_.emplace(std::move(key), entries_.begin());
        Trim();
        return *entries_.front().laid;
    }
    // Counts an image made for an entry towards the budget.
    void Rendered(const TextImage& image) {
        bytes_ += image.ink.size() + image.cellPlane.size();
        Trim();
    }

private:
    struct Entry {
        std::string key;
        std::unique_ptr<Laid> laid;
    };
    static constexpr std::size_t MaxEntries = 1024;  // their pictures within MaxBytes still
    static constexpr std::size_t MaxBytes = std::size_t(16) << 20;

    static std::size_t BytesOf(const Laid& laid) {
        return laid.image ? laid.image->ink.size() + laid.image->cellPlane.size() : 0;
    }
    // Over the budget, entries leave at random among all but the newest eighth:
    // texts drawn in turn in a cycle longer than the cache then mostly stay
    // (dropping the oldest would drop the next one needed, every time). The
    // newest entry always stays, so a reference handed out remains valid.
    void Trim() {
        while (entries_.size() > 1 && (entries_.size() > MaxEntries || bytes_ > MaxBytes)) {
            const std::size_t older =
                entries_.size() - std::max<std::size_t>(1, entries_.size() / 8);
            auto victim = std::prev(entries_.end());
            for (std::size_t steps = NextRandom() % older; steps > 0; --steps) --victim;
            bytes_ -= std::min(bytes_, BytesOf(*victim->laid));
            index_.erase(victim->key);
            entries_.erase(victim);
        }
    }
    // xorshift32: the same choices in every run.
    std::uint32_t NextRandom() {
        random_ ^= random_ << 13;
        random_ ^= random_ >> 17;
        random_ ^= random_ << 5;
        return random_;
    }

    std::list<Entry> entries_;  // most recent first
    std::unordered_map<std::string, typename std::list<Entry>::iterator> index_;
    std::size_t bytes_ = 0;
    std::uint32_t random_ = 2463534242u;
};

}  // namespace pf::draw
