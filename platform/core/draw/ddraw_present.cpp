// Presentation: Flip of a chain, frames handed to the backend, the record of
// the last frame, and the loss of surfaces after chosen frames.
#include <algorithm>
#include <utility>

#include "platform/core/system/backend.h"
#include "platform/core/sound/service.h"
#include "platform/core/draw/surface_state.h"

namespace pf {

// Swaps the pixels of the two surfaces, not the objects, so pointers held by callers keep meaning
// front and back. A null target stands for the one back buffer; any other surface is refused.
HRESULT IDirectDrawSurface::Flip(IDirectDrawSurface* target, DWORD flags) {
    IDirectDrawSurface::Impl* front = SurfaceOf(this);
    if (!front) return DDERR_INVALIDOBJECT;
    if (!front->back) return DDERR_NOTFLIPPABLE;
    if (target && target != front->back) return DDERR_INVALIDPARAMS;
    IDirectDrawSurface::Impl* back = front->back->impl;
    if (front->lost || back->lost) return DDERR_SURFACELOST;
    if (front->Busy() || back->Busy()) return DDERR_SURFACEBUSY;
    Unshare(*front, true);
    Unshare(*back, true);
    std::swap(front->memory, back->memory);
    // Damage describes particular pixels, so it has to travel with the memory it belongs to.
    std::swap(front->damage, back->damage);
    PresentPrimary(*front);
    return DD_OK;
}

namespace {

// What may have changed since the frame presented before: the damage of both
// frames when each is one colour, the same one, outside its damage. The list
// is the record's, handed to the backend as it is.
void TellChanges(DisplayState& d, const IDirectDrawSurface::Impl& primary, FrameView& view) {
    const Damage& now = primary.Content().damage;
    view.allChanged = !d.shownKnown || !now.uniform || !d.shown.uniform ||
                      d.shown.color != now.color || d.shownWidth != primary.width ||
                      d.shownHeight != primary.height || !(d.shownFormat == primary.format);
    std::vector<RECT>& changed = d.lastFrame.changed;
    changed.clear();
    if (!view.allChanged) {
        // Both lists are needed: an area drawn in the last frame but not in this one has gone back
        // to the plain colour and changed too. Two old rectangles and three new ones give five,
        // with overlaps kept.
        changed.insert(changed.end(), d.shown.rects.begin(), d.shown.rects.end());
        changed.insert(changed.end(), now.rects.begin(), now.rects.end());
        view.changed = changed.data();
        view.changedCount = int(changed.size());
    }
    // The record is replaced after the comparison above, ready for the next frame.
    d.shownKnown = true;
    d.shownWidth = primary.width;
    d.shownHeight = primary.height;
    d.shownFormat = primary.format;
    d.shown.uniform = now.uniform;  // its stale areas do not matter
    d.shown.color = now.color;
    d.shown.rects = now.rects;
}

}  // namespace

void PresentPrimary(IDirectDrawSurface::Impl& primary) {
    DisplayState& d = Display();
    Canvas pixels = primary.View();
    FrameView view{pixels.bits,          primary.width,       primary.height,
                   primary.pitch,        primary.format.bpp,  primary.format.rMask,
                   primary.format.gMask, primary.format.bMask};
    TellChanges(d, primary, view);
    PresentedFrame& frame = d.lastFrame;
    frame.allChanged = view.allChanged;
    frame.number = ++d.framesPresented;
    frame.width = primary.width;
    frame.height = primary.height;
    frame.pitch = primary.pitch;
    frame.bpp = primary.format.bpp;
    frame.rMask = primary.format.rMask;
    frame.gMask = primary.format.gMask;
    frame.bMask = primary.format.bMask;
    // The pixels are not copied here. The record remembers which surface holds them, and
    // KeepLastFrame makes the copy if it is needed.
    d.lastPrimary = &primary;
    CurrentBackend().Present(view);
    sound::Service();  // the clock has moved
    const auto& lose = CurrentOptions().loseSurfacesAfter;
    // The loss comes after the frame has reached the backend, so the chosen frame itself is still
    // shown.
    if (std::find(lose.begin(), lose.end(), d.framesPresented) != lose.end()) LoseAllSurfaces();
}

// Copies the presented pixels before they change or go away. A null argument means whichever
// surface was presented; any other surface than that one is ignored. Clearing lastPrimary makes
// further calls do nothing until the next frame.
void KeepLastFrame(const IDirectDrawSurface::Impl* changing) {
    DisplayState& d = Display();
    IDirectDrawSurface::Impl* primary = d.lastPrimary;
    if (!primary || (changing && changing != primary)) return;
    d.lastPrimary = nullptr;
    const BYTE* bits = primary->View().bits;
    if (!bits) return;
    // Copies whole rows with their padding: a pitch of 1280 and a height of 480 take 614400 bytes.
    d.lastFrame.pixels.assign(bits, bits + std::size_t(primary->pitch) * std::size_t(primary->height));
}

long PresentedFrameCount() { return Display().framesPresented; }

// Returns the shared record, not a copy, so the next presented frame overwrites what the pointer
// shows.
const PresentedFrame* LastPresentedFrame() {
    KeepLastFrame();
    const DisplayState& d = Display();
    return d.framesPresented > 0 ? &d.lastFrame : nullptr;
}

DWORD PresentedFrame::Pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    int bytes = bpp / 8;
    // With a pitch of 1280 at 16 bits, pixel 3,2 starts at 2 * 1280 + 3 * 2 = 2566. The check
    // below covers a record whose size is filled in but whose pixels are fewer.
    std::size_t at = std::size_t(y) * std::size_t(pitch) + std::size_t(x) * std::size_t(bytes);
    if (at + std::size_t(bytes) > pixels.size()) return 0;
    return LoadPixel(pixels.data() + at, bytes);
}

}  // namespace pf
