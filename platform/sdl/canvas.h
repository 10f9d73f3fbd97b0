// A picture of a whole window (dialogs, message boxes), shown through the
// window's surface: the core's window canvas (drawn by the module "pango",
// loaded when the first one is made) in SDL's rectangles.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/draw/window_canvas.h"

namespace pf::sdl {

using draw::Align;
using draw::Colour;
using draw::Point;
using draw::TextStyle;

// The font family that stands in for a Windows face name (Shift-JIS, as in
// dialog templates), and the pixel size of a point size on a 96-dpi screen.
const char* FamilyForFace(const char* sjisFace);
int PixelsForPoints(int points);

class Canvas {
public:
    explicit Canvas(std::unique_ptr<draw::WindowCanvas> canvas) : canvas_(std::move(canvas)) {}

    bool Resize(int width, int height) { return canvas_->Resize(width, height); }
    int Width() const { return canvas_->Width(); }
    int Height() const { return canvas_->Height(); }

    void Fill(const SDL_Rect& r, Colour c) { canvas_->Fill(BoxOf(r), c); }
    // One-pixel lines along the rectangle's inside: top and left, bottom and right.
    void Edge(const SDL_Rect& r, Colour topLeft, Colour bottomRight);
    void Outline(const SDL_Rect& r, Colour c) { Edge(r, c, c); }
    void DottedOutline(const SDL_Rect& r, Colour c) { canvas_->DottedOutline(BoxOf(r), c); }
    // A closed figure filled, then outlined one pixel wide.
    void Polygon(const std::vector<Point>& corners, Colour fill, Colour outline) {
        canvas_->Polygon(corners, fill, outline);
    }
    // A circle filled, then outlined one pixel wide when outline is given.
    void Circle(Point centre, double radius, Colour fill, const Colour* outline) {
        canvas_->Circle(centre, radius, fill, outline);
    }
    // Open lines of the width, drawn as one.
    void Lines(const std::vector<std::vector<Point>>& lines, double width, Colour c) {
        canvas_->Lines(lines, width, c);
    }
    // Size of a UTF-8 text, wrapped to the width when it is above 0.
    SIZE MeasureText(const std::string& utf8, const TextStyle& style, int wrapWidth = 0) {
        return canvas_->MeasureText(utf8, style, wrapWidth);
    }
    // Draws the text in the rectangle (wrapped to its width), aligned, and
    // centred vertically when asked.
    void DrawText(const std::string& utf8, const TextStyle& style, const SDL_Rect& r, Align align,
                  Colour c, bool centreVertically) {
        canvas_->DrawText(utf8, style, BoxOf(r), align, c, centreVertically);
    }
    // The picture: Height() rows of Width() 0x00RRGGBB words, pitch bytes apart.
    const std::uint32_t* Pixels(int& pitch) { return canvas_->Pixels(pitch); }

    // Copies the picture to the window and shows it.
    bool ShowIn(SDL_Window* window);

private:
    static draw::Box BoxOf(const SDL_Rect& r) { return draw::Box{r.x, r.y, r.w, r.h}; }

    std::unique_ptr<draw::WindowCanvas> canvas_;
};

// A new, empty canvas; null when the module cannot be loaded.
std::unique_ptr<Canvas> NewCanvas();

}  // namespace pf::sdl
