#include "el/draw/soft_blit.h"

#include <cstring>

#include "el/draw/display.h"
#include "el/draw/soft_blit_frame.h"

namespace elDraw {
namespace {

// The integer forms of the last few factor triples, so that glyphs and sprites
// drawn with the same factors do not work them out again.
template <class Params, Params (*Make)(const PixelLayout&, float, float, float)>
class ParamsMemo {
public:
    // Returns a reference into the cache, not a copy. It holds its values until the fourth later
    // miss, when the round-robin index comes back to that entry.
    const Params& Get(const PixelLayout& layout, float a, float b, float c) {
        const Key key{{a, b, c}, layout};
        for (Entry& e : entries_)
            if (e.used && std::memcmp(&e.key, &key, sizeof key) == 0) return e.params;
        Entry& e = entries_[next_];
        // Entries are replaced in the order they were filled; a hit doesn't extend an entry's
        // stay. With four slots, cycling through five triples misses every time.
        next_ = (next_ + 1) % Size;
        e.key = key;
        e.params = Make(layout, a, b, c);
        e.used = true;
        return e.params;
    }

private:
    // The layout is part of the key because the parameters are made from it: the same factors
    // under another pixel format need their own entry.
    struct Key {
        float factor[3];
        PixelLayout layout;
    };
    struct Entry {
        Key key;
        Params params;
        bool used = false;
    };
    static constexpr int Size = 4;
    Entry entries_[Size] = {};
    int next_ = 0;
};

// Separate caches, so a run of brightness draws can't push out the alpha entries.
ParamsMemo<BrightParams, MakeBrightParams> BrightMemo;
ParamsMemo<AlphaParams, MakeAlphaParams> AlphaMemo;

SoftBlitPlace Place(int x, int y, int object, int left, int top, int right, int bottom) {
    return SoftBlitPlace{x, y, object, left, top, right, bottom};
}

}  // namespace

int PutHalf(int x, int y, int object, int left, int top, int right, int bottom) {
    return SoftBlit(Place(x, y, object, left, top, right, bottom),
                    [](const PixelSpan& span, const PixelLayout& layout) {
                        HalfKernel(span, layout.HalfMask);
                    });
}

int PutAlpha(int x, int y, float alpha, int object, int left, int top, int right, int bottom) {
    return PutAlphaRGB(x, y, alpha, alpha, alpha, object, left, top, right, bottom);
}

int PutAlphaRGB(int x, int y, float redAlpha, float greenAlpha, float blueAlpha, int object,
                int left, int top, int right, int bottom) {
    return SoftBlit(Place(x, y, object, left, top, right, bottom),
                    [&](const PixelSpan& span, const PixelLayout& layout) {
                        AlphaKernel(span, layout,
                                    AlphaMemo.Get(layout, redAlpha, greenAlpha, blueAlpha));
                    });
}

int PutAdd(int x, int y, int object, int left, int top, int right, int bottom) {
    return SoftBlit(
        Place(x, y, object, left, top, right, bottom),
        [](const PixelSpan& span, const PixelLayout& layout) { AddKernel(span, layout); });
}

int PutSub(int x, int y, int object, int left, int top, int right, int bottom) {
    return SoftBlit(
        Place(x, y, object, left, top, right, bottom),
        [](const PixelSpan& span, const PixelLayout& layout) { SubKernel(span, layout); });
}

int PutMask(int x, int y, int keepRed, int keepGreen, int keepBlue, int object, int left, int top,
            int right, int bottom) {
    const std::uint32_t mask = (keepRed ? PixelFormat.RedMask : 0) |
                               (keepGreen ? PixelFormat.GreenMask : 0) |
                               (keepBlue ? PixelFormat.BlueMask : 0);
    return SoftBlit(Place(x, y, object, left, top, right, bottom),
                    [mask](const PixelSpan& span, const PixelLayout&) { MaskKernel(span, mask); });
}

int PutBright(int x, int y, float factor, int object, int left, int top, int right, int bottom) {
    return PutBrightRGB(x, y, factor, factor, factor, object, left, top, right, bottom);
}

int PutBrightRGB(int x, int y, float redFactor, float greenFactor, float blueFactor, int object,
                 int left, int top, int right, int bottom) {
    return SoftBlit(Place(x, y, object, left, top, right, bottom),
                    [&](const PixelSpan& span, const PixelLayout& layout) {
                        BrightKernel(span, layout,
                                     BrightMemo.Get(layout, redFactor, greenFactor, blueFactor));
                    });
}

int PutBlur(int x, int y, int size, int object, int left, int top, int right, int bottom) {
    return SoftBlit(Place(x, y, object, left, top, right, bottom),
                    [size](const PixelSpan& span, const PixelLayout& layout) {
                        BlurKernel(span, layout, size);
                    });
}

int PutGray(int x, int y, int object, int left, int top, int right, int bottom) {
    return SoftBlit(
        Place(x, y, object, left, top, right, bottom),
        [](const PixelSpan& span, const PixelLayout& layout) { GrayKernel(span, layout); });
}

}  // namespace elDraw
