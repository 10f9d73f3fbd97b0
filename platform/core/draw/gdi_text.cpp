// Fonts and text through device contexts: the text and background colours and
// mode, TextOut, DrawText and text extents. The engine lays out and renders
// the text; here its coverage is painted onto the context's pixels in the
// context's own format.
#include <algorithm>
#include <cstring>

#include "platform/core/draw/engine.h"
#include "platform/core/draw/faces.h"
#include "platform/core/draw/pixel_kernels.h"
#include "platform/core/draw/surface_gdi.h"
#include "platform/run.h"

namespace pf {

namespace {

// Far enough outside any canvas that nothing can show.
constexpr int MaxOffset = 1 << 24;

// An empty face name gives the Gothic family, a name FamilyForFace knows gives its mapped family,
// and anything else is passed on as UTF-8 converted from Shift-JIS. The buffer is zeroed and one
// byte longer than the field, so a name that fills lfFaceName still ends in a zero.
std::string FamilyOf(const LOGFONT& font) {
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, font.lfFaceName, LF_FACESIZE);  // the name need not end in a zero
    if (!face[0]) return draw::GothicFamily;
    if (const char* family = draw::FamilyForFace(face)) return family;
    return SjisToUtf8(face);
}

// The font is opened on first use and kept in the GdiFont, so later calls only return it. The
// description is read just that once: a change to it after the first draw or measurement has no
// effect. The reference points into the GdiFont and lasts no longer than that object.
const std::shared_ptr<const draw::Font>& ResolvedFont(GdiFont& font) {
    if (!font.resolved) {
        const LOGFONT& d = font.description;
        draw::FontRequest request;
        request.family = FamilyOf(d);
        request.height = d.lfHeight;
        request.weight = d.lfWeight;
        request.italic = d.lfItalic != 0;
        request.underline = d.lfUnderline != 0;
        request.strikeOut = d.lfStrikeOut != 0;
        request.escapement = d.lfEscapement;
        font.resolved = draw::OpenFont(request);
    }
    return font.resolved;
}

// A handle that is not a font falls back to the stock system font. The result is not const because
// ResolvedFont stores the opened font in it.
GdiFont& SelectedFont(const DeviceContext& context) {
    if (auto* font = FindGdi<GdiFont>(context.font, GdiKind::Font)) return *font;
    return *FindGdi<GdiFont>(GetStockObject(SYSTEM_FONT), GdiKind::Font);
}

// Text is drawn without antialiasing on 16-bit surfaces: every pixel is then
// the text colour or untouched, as in a 16-bit display mode. Deeper surfaces
// get smooth edges.
bool Antialiased(const Canvas& canvas) { return !canvas.Valid() || canvas.format.bpp != 16; }

// Lines, wrapping and alignment keep their defaults here; DrawText sets them afterwards. An
// invalid canvas is accepted, since measuring needs no pixels, and then counts as antialiased.
draw::TextJob JobFor(const DeviceContext& context, const Canvas& canvas, const char* text,
                     std::size_t count) {
    draw::TextJob job;
    job.font = ResolvedFont(SelectedFont(context));
    // The count is in bytes, so a double-byte character takes two of it. It is an upper limit: a
    // zero byte before it ends the text early, and no byte beyond it is read.
    job.utf8 = SjisToUtf8(std::string(text, strnlen(text, count)).c_str());
    job.antialias = Antialiased(canvas);
    return job;
}

int CellHeight(const draw::Font& font) {
    draw::FontMetrics m = draw::MetricsOf(font);
    return m.ascent + m.descent;
}

// One plane of coverage at (left, top) of the canvas, inside clip, in colour rgb.
void PaintPlane(const Canvas& c, const std::vector<std::uint8_t>& plane, int width, int height,
                int left, int top, const RECT& clip, DWORD rgb) {
    RECT area = IntersectRects(RECT{left, top, left + width, top + height}, clip);
    if (RectEmpty(area)) return;
    const DWORD pixel = EncodeRgb(c.format, rgb);
    const int bytes = c.format.BytesPerPixel();
    // 16-bit pixels take runs of whole coverage and of none by vectors.
    const kernels::CoverRun16Fn run16 = bytes == 2 ? kernels::Table().coverRun16 : nullptr;
    for (LONG y = area.top; y < area.bottom; ++y) {
        const std::uint8_t* cover =
            plane.data() + std::size_t(y - top) * std::size_t(width) + std::size_t(area.left - left);
        BYTE* out = c.At(area.left, y);
        LONG vectorAgain = area.left;  // where the vector run is tried next
        for (LONG x = area.left; x < area.right; ++x, ++cover, out += bytes) {
            if (run16 && x >= vectorAgain) {
                const int done = run16(cover, int(area.right - x), std::uint16_t(pixel), out);
                x += done, cover += done, out += 2 * done;
                if (x >= area.right) break;
                vectorAgain = x + 16;  // after a few pixels one at a time
            }
            const unsigned a = *cover;
            if (a == 0) continue;
            if (a == 255) {
                StorePixel(out, bytes, pixel);
                continue;
            }
            const DWORD d = DecodeRgb(c.format, LoadPixel(out, bytes));
            DWORD mixed = 0;
            for (int shift = 0; shift <= 16; shift += 8) {
                unsigned s = (rgb >> shift) & 0xFF, t = (d >> shift) & 0xFF;
                mixed |= DWORD((s * a + t * (255 - a) + 127) / 255) << shift;
            }
            StorePixel(out, bytes, EncodeRgb(c.format, mixed));
        }
    }
}

// The text's cells in the background colour when the mode is opaque, then the ink.
void PaintText(const Canvas& c, const DeviceContext& context, const draw::TextImage& image, int x,
               int y, const RECT& clipWanted) {
    const RECT clip = IntersectRects(clipWanted, RECT{0, 0, c.width, c.height});
    if (RectEmpty(clip) || image.width == 0) return;
    x = std::clamp(x, -MaxOffset, MaxOffset);
    y = std::clamp(y, -MaxOffset, MaxOffset);
    const int left = x - image.originX, top = y - image.originY;
    // What changes: the planes' box and, when opaque, the cells, in the clip.
    RECT drawn{left, top, left + image.width, top + image.height};
    if (context.backMode == OPAQUE)
        for (const RECT& cell : image.cells) {
            drawn.left = std::min<LONG>(drawn.left, x + cell.left);
            drawn.top = std::min<LONG>(drawn.top, y + cell.top);
            drawn.right = std::max<LONG>(drawn.right, x + cell.right);
            drawn.bottom = std::max<LONG>(drawn.bottom, y + cell.bottom);
        }
    DrawingOn(context, IntersectRects(drawn, clip));
    if (context.backMode == OPAQUE) {
        const DWORD back = ColorRefToRgb(context.backColor);
        for (const RECT& cell : image.cells) {
            RECT r = IntersectRects(
                RECT{x + cell.left, y + cell.top, x + cell.right, y + cell.bottom}, clip);
            if (!RectEmpty(r))
                kernels::Fill(c.At(r.left, r.top), c.pitch, RectWidth(r), RectHeight(r),
                              c.format.BytesPerPixel(), EncodeRgb(c.format, back));
        }
        if (!image.cellPlane.empty())
            PaintPlane(c, image.cellPlane, image.width, image.height, left, top, clip, back);
    }
    PaintPlane(c, image.ink, image.width, image.height, left, top, clip,
               ColorRefToRgb(context.textColor));
}

// The member pointer lets both colour setters share this code. The top byte is dropped, so
// 0x02FF0000 is stored as 0x00FF0000, and an unknown context gives CLR_INVALID.
COLORREF SwapColour(HDC dc, COLORREF DeviceContext::*field, COLORREF color) {
    DeviceContext* context = FindDC(dc);
    if (!context) return CLR_INVALID;
    COLORREF previous = context->*field;
    context->*field = color & 0x00FFFFFF;
    return previous;
}

}  // namespace

// Only the description is copied here; the font itself is opened by ResolvedFont when first used,
// so a face that can't be opened doesn't show at this point.
HFONT CreateFontIndirect(const LOGFONT* description) {
    if (!description) return nullptr;
    auto font = std::make_unique<GdiFont>();
    font->description = *description;
    return static_cast<HFONT>(AddGdiObject(std::move(font)));
}

COLORREF SetTextColor(HDC dc, COLORREF color) { return SwapColour(dc, &DeviceContext::textColor, color); }
COLORREF SetBkColor(HDC dc, COLORREF color) { return SwapColour(dc, &DeviceContext::backColor, color); }

// Any other mode leaves the context unchanged. The 0 returned then can't be mistaken for a
// previous mode, as TRANSPARENT is 1 and OPAQUE is 2.
int SetBkMode(HDC dc, int mode) {
    DeviceContext* context = FindDC(dc);
    if (!context || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int previous = context->backMode;
    context->backMode = mode;
    return previous;
}

// A count of -1 is refused here, unlike in DrawText. An invalid canvas fails even when there is
// nothing to draw.
BOOL TextOut(HDC dc, int x, int y, const char* text, int count) {
    DeviceContext* context = FindDC(dc);
    if (!context || !text || count < 0) return FALSE;
    Canvas c = CanvasOf(*context);
    if (!c.Valid()) return FALSE;
    if (count == 0) return TRUE;
    draw::TextJob job = JobFor(*context, c, text, std::size_t(count));
    PaintText(c, *context, *draw::RenderText(job), x, y, RECT{0, 0, c.width, c.height});
    return TRUE;
}

BOOL GetTextExtentPoint32(HDC dc, const char* text, int count, SIZE* size) {
    DeviceContext* context = FindDC(dc);
    if (!context || !text || count < 0 || !size) return FALSE;
    draw::TextJob job = JobFor(*context, CanvasOf(*context), text, std::size_t(count));
    *size = draw::MeasureText(job);
    // The height comes from the font alone, so it is the same for every text, the empty one
    // included.
    size->cy = CellHeight(*job.font);
    return TRUE;
}

// Returns the text's height, or 0 on failure. With DT_CALCRECT it resizes rect and paints nothing,
// so it works without a valid canvas.
int DrawText(HDC dc, const char* text, int count, RECT* rect, UINT format) {
    DeviceContext* context = FindDC(dc);
    if (!context || !text || !rect || count < -1) return 0;
    Canvas c = CanvasOf(*context);
    const bool measuring = (format & DT_CALCRECT) != 0;
    if (!c.Valid() && !measuring) return 0;
    std::size_t length = count == -1 ? std::strlen(text) : std::size_t(count);
    draw::TextJob job = JobFor(*context, c, text, length);
    const LONG width = rect->right - rect->left;
    const bool singleLine = (format & DT_SINGLELINE) != 0;
    job.lines = !singleLine;
    // Wrapping applies only to multi-line text, and an empty or inverted rectangle wraps at a
    // width of 1.
    if ((format & DT_WORDBREAK) && !singleLine) job.wrapWidth = std::max<LONG>(1, width);
    job.align = (format & DT_CENTER)  ? draw::TextAlign::Centre
                : (format & DT_RIGHT) ? draw::TextAlign::Right
                                      : draw::TextAlign::Left;
    job.alignWidth = std::max<LONG>(0, width);
    const SIZE extent = draw::MeasureText(job);
    if (measuring) {
        rect->right = rect->left + extent.cx;
        rect->bottom = rect->top + extent.cy;
        return extent.cy;
    }
    LONG y = rect->top;
    // In a rectangle from 10 to 40, text 16 high starts at 10 + (30 - 16) / 2 = 17. Text taller
    // than the rectangle gets a negative offset and sticks out at both ends, where the clip cuts
    // it unless DT_NOCLIP is set.
    if (singleLine && (format & DT_VCENTER)) y += (rect->bottom - rect->top - extent.cy) / 2;
    else if (singleLine && (format & DT_BOTTOM)) y = rect->bottom - extent.cy;
    const RECT clip = (format & DT_NOCLIP) ? RECT{0, 0, c.width, c.height} : *rect;
    PaintText(c, *context, *draw::RenderText(job), rect->left, y, clip);
    return extent.cy;
}

}  // namespace pf
