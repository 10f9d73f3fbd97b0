// A Cairo/Pango picture of a whole window, shown through the window's surface.
#pragma once
#include <SDL.h>
#include <cairo.h>

#include <string>

#include "platform/types.h"

namespace pf::sdl {

struct Colour {
    double r, g, b;
};

struct TextStyle {
    std::string family;  // fontconfig family
    int pixels = 12;
    bool bold = false;
};

enum class Align { Left, Centre, Right };

// The font family that stands in for a Windows face name (Shift-JIS, as in
// dialog templates), and the pixel size of a point size on a 96-dpi screen.
const char* FamilyForFace(const char* sjisFace);
int PixelsForPoints(int points);

class Canvas {
public:
    Canvas() = default;
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    ~Canvas();

    bool Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }
    cairo_t* Cairo() { return cr_; }

    void Fill(const SDL_Rect& r, Colour c);
    // One-pixel lines along the rectangle's inside: top and left, bottom and right.
    void Edge(const SDL_Rect& r, Colour topLeft, Colour bottomRight);
    void Outline(const SDL_Rect& r, Colour c);
    void DottedOutline(const SDL_Rect& r, Colour c);
    // Size of a UTF-8 text, wrapped to the width when it is above 0.
    SIZE MeasureText(const std::string& utf8, const TextStyle& style, int wrapWidth = 0);
    // Draws the text in the rectangle (wrapped to its width), aligned, and
    // centred vertically when asked.
    void DrawText(const std::string& utf8, const TextStyle& style, const SDL_Rect& r, Align align,
                  Colour c, bool centreVertically);
    // Copies the picture to the window and shows it.
    bool ShowIn(SDL_Window* window);

private:
    void Release();
    int width_ = 0, height_ = 0;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

}  // namespace pf::sdl
