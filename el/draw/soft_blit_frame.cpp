#include "el/draw/soft_blit_frame.h"

#include <cstdint>

#include "el/draw/display.h"
#include "el/draw/objects.h"

namespace elDraw {
namespace {

struct Area {
    std::int64_t x, y, left, top, width, height;
};

// Moves the start of both rectangles past a negative coordinate of either.
void CutStart(std::int64_t& a, std::int64_t& b, std::int64_t& length) {
    if (a < 0) {
        b -= a;
        length += a;
        a = 0;
    }
}

// A locked surface's pixels.
struct Locked {
    std::uint16_t* pixels = nullptr;
    std::int64_t pitch = 0;  // pixels per row
    std::int64_t width = 0, height = 0;
};

bool Usable(const DDSURFACEDESC& desc, Locked& out) {
    if ((desc.dwFlags & DDSD_PIXELFORMAT) && desc.ddpfPixelFormat.dwRGBBitCount != 16)
        return false;
    out.pixels = static_cast<std::uint16_t*>(desc.lpSurface);
    out.pitch = desc.lPitch / 2;
    out.width = std::int64_t(desc.dwWidth) < out.pitch ? std::int64_t(desc.dwWidth) : out.pitch;
    out.height = desc.dwHeight;
    return out.pixels != nullptr && out.pitch > 0;
}

// The clipped area, also kept inside both surfaces. False when nothing is left.
bool FitSurfaces(Area& a, const Locked& src, const Locked& dst) {
    CutStart(a.left, a.x, a.width);
    CutStart(a.x, a.left, a.width);
    CutStart(a.top, a.y, a.height);
    CutStart(a.y, a.top, a.height);
    if (a.left + a.width > src.width) a.width = src.width - a.left;
    if (a.x + a.width > dst.width) a.width = dst.width - a.x;
    if (a.top + a.height > src.height) a.height = src.height - a.top;
    if (a.y + a.height > dst.height) a.height = dst.height - a.y;
    return a.width > 0 && a.height > 0;
}

void DrawLocked(Area a, const DDSURFACEDESC& srcDesc, const DDSURFACEDESC& dstDesc,
                const PixelLayout& layout, SoftBlitDraw draw, const void* context, int& result) {
    Locked src, dst;
    if (!Usable(srcDesc, src) || !Usable(dstDesc, dst) || !IsKernelLayout(layout)) {
        result = 0;
        return;
    }
    if (!FitSurfaces(a, src, dst)) return;
    PixelSpan span;
    span.Src = src.pixels + a.left + a.top * src.pitch;
    span.SrcPitch = src.pitch;
    span.Dst = dst.pixels + a.x + a.y * dst.pitch;
    span.DstPitch = dst.pitch;
    span.Width = int(a.width);
    span.Height = int(a.height);
    draw(span, layout, context);
}

}  // namespace

PixelLayout DisplayLayout() {
    PixelLayout l;
    l.Shift[0] = PixelFormat.RedShift;
    l.Shift[1] = PixelFormat.GreenShift;
    l.Shift[2] = PixelFormat.BlueShift;
    l.Max[0] = PixelFormat.RedMax;
    l.Max[1] = PixelFormat.GreenMax;
    l.Max[2] = PixelFormat.BlueMax;
    l.HalfMask = PixelFormat.HalfMask;
    return l;
}

int RunSoftBlit(const SoftBlitPlace& p, SoftBlitDraw draw, const void* context) {
    Area a{p.X, p.Y, p.Left, p.Top, std::int64_t(p.Right) - p.Left, std::int64_t(p.Bottom) - p.Top};
    if (a.x + a.width > ClipRect.right) a.width = ClipRect.right - a.x;
    if (a.y + a.height > ClipRect.bottom) a.height = ClipRect.bottom - a.y;
    if (a.x < ClipRect.left) {
        a.left += ClipRect.left - a.x;
        a.width -= ClipRect.left - a.x;
        a.x = ClipRect.left;
    }
    if (a.y < ClipRect.top) {
        a.top += ClipRect.top - a.y;
        a.height -= ClipRect.top - a.y;
        a.y = ClipRect.top;
    }
    if (a.width < 0 || a.height < 0) return 1;

    if (p.Slot < 0 || p.Slot >= ObjectCount) return 0;
    IDirectDrawSurface* source = ObjectTable[p.Slot].Surface;
    IDirectDrawSurface* back = Display.Back;
    if (!source || !back) return 0;
    DDSURFACEDESC srcDesc{};
    srcDesc.dwSize = sizeof srcDesc;
    if (FAILED(source->Lock(nullptr, &srcDesc, DDLOCK_WAIT, nullptr))) return 0;
    DDSURFACEDESC dstDesc{};
    dstDesc.dwSize = sizeof dstDesc;
    if (FAILED(back->Lock(nullptr, &dstDesc, DDLOCK_WAIT, nullptr))) {
        source->Unlock(srcDesc.lpSurface);
        return 0;
    }
    int result = 1;
    DrawLocked(a, srcDesc, dstDesc, DisplayLayout(), draw, context, result);
    source->Unlock(srcDesc.lpSurface);
    back->Unlock(dstDesc.lpSurface);
    return result;
}

}  // namespace elDraw
