// Push buttons, check buttons and fields in the classic raised and sunken style.
#include "platform/sdl/widgets.h"

#include <cmath>

namespace pf::sdl {
namespace {

// Draws dialog controls from filled rectangles and nested one-pixel edges, working inwards from
// the control's rectangle by Inset. Each control is painted background first, then its frame, then
// its text, since later calls cover earlier ones. Raised and sunken looks differ in the order of
// the light and dark colours passed to Edge.
SDL_Rect Inset(const SDL_Rect& r, int by) { return SDL_Rect{r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by}; }

}  // namespace

bool Contains(const SDL_Rect& r, int x, int y) {
    // The right and bottom edges are outside, so rectangles that touch never both contain a point.
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

void DrawPushButton(Canvas& canvas, const SDL_Rect& r, const std::string& label,
                    const TextStyle& style, ButtonLook state) {
    canvas.Fill(r, look::Face);
    SDL_Rect body = r;
    if (state.isDefault || state.pressed) {
        canvas.Outline(body, look::Dark);
        // The outer frame takes one pixel from each side, so an 80 x 24 button goes on with a 78 x
        // 22 body.
        body = Inset(body, 1);
    }
    if (state.pressed) {
        canvas.Outline(body, look::Shadow);
    } else {
        canvas.Edge(body, look::Light, look::Dark);
        canvas.Edge(Inset(body, 1), look::Face, look::Shadow);
    }
    // A pressed button's label moves one pixel right and down along with its face.
    int shift = state.pressed ? 1 : 0;
    SDL_Rect text{body.x + 2 + shift, body.y + 2 + shift, body.w - 4, body.h - 4};
    canvas.DrawText(label, style, text, Align::Centre, look::Text, true);
    if (state.focused) canvas.DottedOutline(Inset(body, 3), look::Dark);
}

void DrawCheckButton(Canvas& canvas, const SDL_Rect& r, const std::string& label,
                     const TextStyle& style, bool checked, bool radio) {
    canvas.Fill(r, look::Face);
    int box = 13;
    // The box is centred in the height: in a row 21 high it starts 4 pixels down.
    SDL_Rect mark{r.x, r.y + (r.h - box) / 2, box, box};
    if (radio) {
        Point centre{mark.x + box / 2.0, mark.y + box / 2.0};
        canvas.Circle(centre, box / 2.0 - 1, look::Field, &look::Shadow);
        if (checked) canvas.Circle(centre, 2.5, look::Dark, nullptr);
    } else {
        canvas.Fill(mark, look::Field);
        canvas.Edge(mark, look::Shadow, look::Light);
        canvas.Edge(Inset(mark, 1), look::Dark, look::Face);
        if (checked)
            canvas.Lines({{{mark.x + 3.0, mark.y + 6.5}, {mark.x + 5.5, mark.y + 9.0}, {mark.x + 10.0, mark.y + 3.5}}},
                         2, look::Dark);
    }
    SDL_Rect text{r.x + box + 4, r.y, r.w - box - 4, r.h};
    canvas.DrawText(label, style, text, Align::Left, look::Text, true);
}

void DrawField(Canvas& canvas, const SDL_Rect& r, const std::string& text, const TextStyle& style) {
    canvas.Fill(r, look::Field);
    canvas.Edge(r, look::Shadow, look::Light);
    canvas.Edge(Inset(r, 1), look::Dark, look::Face);
    SDL_Rect inner = Inset(r, 3);
    // The last argument depends on whether two lines of style.pixels would fit: at 12 pixels it is
    // true for an inner height of 23 and false for 24.
    canvas.DrawText(text, style, inner, Align::Left, look::Text, inner.h < 2 * style.pixels);
}

}  // namespace pf::sdl
