// The text pass, the debug and faded texts.
#include "el/draw/text.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "el/draw/display.h"
#include "el/draw/fade_level.h"
#include "el/system/sjis_text.h"
#include "platform/system.h"

namespace elDraw {

TextPassState TextPass;

namespace {

constexpr int DebugFace = 1, DebugHeight = 12;
constexpr COLORREF DebugTextColor = 0xFFFFFF, DebugBackColor = 0x800000;
constexpr UINT BoxFormat = DT_NOPREFIX | DT_WORDBREAK;  // 0x810
constexpr UINT MeasureFormat = DT_NOPREFIX | DT_CALCRECT | DT_WORDBREAK;  // 0xC10

LOGFONT* Record() { return static_cast<LOGFONT*>(GlobalLock(FontRecord)); }

// Either handle counts: without a back buffer BeginText still makes a font, and EndText must
// delete it.
bool PassOpen() { return TextPass.Font || TextPass.Dc; }

void FillRecord(LOGFONT& font, int face, int height, int angle, int weight, int italic,
                int underline) {
    font.lfHeight = height;
    font.lfWidth = 0;
    // GDI takes tenths of a degree, so 45 becomes 450. The product is formed in 64 bits so that a
    // large angle cannot overflow int.
    font.lfEscapement = LONG(std::int64_t(angle) * 10);
    font.lfWeight = weight == 0 ? FW_NORMAL : weight == 1 ? FW_BOLD : FW_DONTCARE;
    font.lfItalic = BYTE(italic);
    font.lfUnderline = BYTE(underline);
    font.lfCharSet = SHIFTJIS_CHARSET;
    const char* name = face == 0 ? "標準明朝" : face == 1 ? "標準ゴシック" : nullptr;
    if (name) {
        // Clearing first removes the tail of a longer earlier name and supplies the terminator,
        // since strncpy copies at most one byte less than the field holds.
        std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
        std::strncpy(font.lfFaceName, name, sizeof font.lfFaceName - 1);
    }
}

}  // namespace

void BeginText(int face, int height, int angle, int weight, int italic, int underline) {
    LOGFONT* record = Record();
    if (!record) return;
    if (PassOpen()) EndText();  // a pass left open would keep the back buffer's context out
    FillRecord(*record, face, height, angle, weight, italic, underline);
    TextPass.Font = CreateFontIndirect(record);
    TextPass.Dc = nullptr;
    if (Display.Back) Display.Back->GetDC(&TextPass.Dc);
    // The font that was selected before is kept, because EndText has to put it back before it can
    // delete ours.
    TextPass.PreviousFont = SelectObject(TextPass.Dc, TextPass.Font);
}

void TextColor(COLORREF text, COLORREF background, int transparent) {
    if (!FontRecord) return;
    SetTextColor(TextPass.Dc, text);
    SetBkColor(TextPass.Dc, background);
    // Zero leaves the mode as it is, so it does not undo a TRANSPARENT set earlier in the same
    // pass.
    if (transparent) SetBkMode(TextPass.Dc, TRANSPARENT);
}

void Text(int x, int y, const char* text) {
    if (!FontRecord || !text) return;
    TextOut(TextPass.Dc, x, y, text, int(std::strlen(text)));
}

void TextBox(int left, int top, int right, int bottom, const char* text, int align) {
    if (!FontRecord || !text || align < 0 || align > 2) return;
    RECT rect{left, top, right, bottom};
    // DT_LEFT, DT_CENTER and DT_RIGHT are 0, 1 and 2, so a checked align can be merged into the
    // flags directly.
    DrawText(TextPass.Dc, text, -1, &rect, BoxFormat | UINT(align));
}

int MeasureText(int left, int top, int right, int bottom, const char* text) {
    if (!FontRecord || !text) return 0;
    RECT rect{left, top, right, bottom};
    // DT_CALCRECT makes DrawText adjust the rectangle instead of drawing; only the local copy
    // changes, and the returned height is the result.
    return DrawText(TextPass.Dc, text, -1, &rect, MeasureFormat);
}

HRESULT EndText() {
    if (!PassOpen()) return DDERR_NODC;
    // The order matters: GDI does not delete a font that is still selected into a context, and the
    // context must still be held while the old font is put back.
    SelectObject(TextPass.Dc, TextPass.PreviousFont);
    DeleteObject(TextPass.Font);
    HRESULT status = Display.Back ? Display.Back->ReleaseDC(TextPass.Dc) : DDERR_NODC;
    // Resetting the state closes the pass, so a second EndText returns DDERR_NODC without touching
    // the handles again.
    TextPass = TextPassState{};
    return status;
}

HRESULT DebugText(int x, int y, const char* text) {
    if (!FontRecord) return DDERR_NODC;
    BeginText(DebugFace, DebugHeight, 0, 0, 0, 0);
    TextColor(DebugTextColor, DebugBackColor, 0);
    Text(x, y, text);
    return EndText();
}

void DebugPrint(int x, int y, const char* format, ...) {
    if (!FontRecord || !format) return;
    char line[256];
    va_list values;
    va_start(values, format);
    int n = std::vsnprintf(line, sizeof line, format, values);
    va_end(values);
    // Only a formatting error is negative. Text that is too long returns its full length, 256 or
    // more, and the cut line is still drawn.
    if (n < 0) return;
    // A cut that parted a two-byte character drops its first byte.
    char whole[sizeof line] = {};
    elSystem::AppendSjis(whole, sizeof whole, line);
    DebugText(x, y, whole);
}

HRESULT FadeText(int x, int y, const char* text, int height) {
    if (!FontRecord) return DDERR_NODC;
    double level = double(FadeLevel) * 255 / 10;
    long long whole = std::isfinite(level) && std::fabs(level) < 1e18 ? (long long)level : 0;
    BYTE grey = BYTE(whole);  // modulo 256
    BeginText(DebugFace, height, 0, 0, 0, 0);
    TextColor(RGB(grey, grey, grey), 0, 0);
    Text(x, y, text);
    const HRESULT status = EndText();
    FadeLevel = 10.0f;
    return status;
}

}  // namespace elDraw
