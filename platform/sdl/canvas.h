// A picture of a whole window (dialogs, message boxes), shown through the
// window's surface. The pictures are drawn with Pango and Cairo by the module
// "pango", loaded when the first one is made.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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

struct Point {
    double x, y;
};

// The font family that stands in for a Windows face name (Shift-JIS, as in
// dialog templates), and the pixel size of a point size on a 96-dpi screen.
const char* FamilyForFace(const char* sjisFace);
int PixelsForPoints(int points);

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual bool Resize(int width, int height) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void Fill(const SDL_Rect& r, Colour c) = 0;
    // One-pixel lines along the rectangle's inside: top and left, bottom and right.
    void Edge(const SDL_Rect& r, Colour topLeft, Colour bottomRight);
    void Outline(const SDL_Rect& r, Colour c) { Edge(r, c, c); }
    virtual void DottedOutline(const SDL_Rect& r, Colour c) = 0;
    // A closed figure filled, then outlined one pixel wide.
    virtual void Polygon(const std::vector<Point>& corners, Colour fill, Colour outline) = 0;
    // A circle filled, then outlined one pixel wide when outline is given.
    virtual void Circle(Point centre, double radius, Colour fill, const Colour* outline) = 0;
    // Open lines of the width, drawn as one.
    virtual void Lines(const std::vector<std::vector<Point>>& lines, double width, Colour c) = 0;
    // Size of a UTF-8 text, wrapped to the width when it is above 0.
    virtual SIZE MeasureText(const std::string& utf8, const TextStyle& style, int wrapWidth = 0) = 0;
    // Draws the text in the rectangle (wrapped to its width), aligned, and
    // centred vertically when asked.
    virtual void DrawText(const std::string& utf8, const TextStyle& style, const SDL_Rect& r,
                          Align align, Colour c, bool centreVertically) = 0;
    // The picture: Height() rows of Width() 0x00RRGGBB words, pitch bytes apart.
    virtual const std::uint32_t* Pixels(int& pitch) = 0;

    // Copies the picture to the window and shows it.
    bool ShowIn(SDL_Window* window);
};

// A new, empty canvas; null when the module cannot be loaded.
std::unique_ptr<Canvas> NewCanvas();

}  // namespace pf::sdl
