// The picture of a whole window (a dialog, a message box) that a desktop
// backend shows: filled shapes, lines and text drawn into 0x00RRGGBB pixels.
// The module "pango" draws it; a backend shows its pixels as it can.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

namespace pf::draw {

struct Colour {
    double r, g, b;  // 0..1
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

// A rectangle by its corner and size, in pixels.
struct Box {
    int x, y, w, h;
};

class WindowCanvas {
public:
    virtual ~WindowCanvas() = default;

    virtual bool Resize(int width, int height) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void Fill(const Box& r, Colour c) = 0;
    virtual void DottedOutline(const Box& r, Colour c) = 0;
    // A closed figure filled, then outlined one pixel wide.
    virtual void Polygon(const std::vector<Point>& corners, Colour fill, Colour outline) = 0;
    // A circle filled, then outlined one pixel wide when outline is given.
    virtual void Circle(Point centre, double radius, Colour fill, const Colour* outline) = 0;
    // Open lines of the width, drawn as one.
    virtual void Lines(const std::vector<std::vector<Point>>& lines, double width, Colour c) = 0;
    // Size of a UTF-8 text, wrapped to the width when it is above 0.
    virtual SIZE MeasureText(const std::string& utf8, const TextStyle& style, int wrapWidth) = 0;
    // Draws the text in the rectangle (wrapped to its width), aligned, and
    // centred vertically when asked.
    virtual void DrawText(const std::string& utf8, const TextStyle& style, const Box& r,
                          Align align, Colour c, bool centreVertically) = 0;
    // The picture: Height() rows of Width() 0x00RRGGBB words, pitch bytes apart.
    virtual const std::uint32_t* Pixels(int& pitch) = 0;
};

}  // namespace pf::draw
