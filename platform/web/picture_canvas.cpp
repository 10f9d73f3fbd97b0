// The canvas of the system's windows' pictures in the browser: a Canvas 2D
// of the page's (page/page.js), read back as 0x00RRGGBB words.
#include <vector>

#include "platform/web/bridge.h"
#include "platform/web/web_parts.h"

namespace pf::web {
namespace {

using draw::Align;
using draw::Box;
using draw::Colour;
using draw::Point;
using draw::TextStyle;

std::uint32_t Rgb(Colour c) {
    auto field = [](double v) { return std::uint32_t(v <= 0 ? 0 : v >= 1 ? 255 : v * 255 + 0.5); };
    return field(c.r) << 16 | field(c.g) << 8 | field(c.b);
}

class BrowserCanvas final : public draw::WindowCanvas {
public:
    BrowserCanvas() : id_(web_picture_open()) {}
    ~BrowserCanvas() override { web_picture_close(id_); }

    bool Resize(int width, int height) override {
        if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return false;
        if (width == width_ && height == height_) return true;
        width_ = width;
        height_ = height;
        web_picture_resize(id_, width, height);
        return true;
    }
    int Width() const override { return width_; }
    int Height() const override { return height_; }

    void Fill(const Box& r, Colour c) override {
        web_picture_fill(id_, r.x, r.y, r.w, r.h, Rgb(c));
    }

    void DottedOutline(const Box& r, Colour c) override {
        if (r.w <= 0 || r.h <= 0) return;
        for (int x = r.x; x < r.x + r.w; x += 2) {
            Fill(Box{x, r.y, 1, 1}, c);
            Fill(Box{x, r.y + r.h - 1, 1, 1}, c);
        }
        for (int y = r.y; y < r.y + r.h; y += 2) {
            Fill(Box{r.x, y, 1, 1}, c);
            Fill(Box{r.x + r.w - 1, y, 1, 1}, c);
        }
    }

    void Polygon(const std::vector<Point>& corners, Colour fill, Colour outline) override {
        if (corners.empty()) return;
        web_picture_polygon(id_, &corners[0].x, int(corners.size()), Rgb(fill),
                            std::int32_t(Rgb(outline)));
    }

    void Circle(Point centre, double radius, Colour fill, const Colour* outline) override {
        web_picture_circle(id_, centre.x, centre.y, radius, Rgb(fill),
                           outline ? std::int32_t(Rgb(*outline)) : -1);
    }

    void Lines(const std::vector<std::vector<Point>>& lines, double width, Colour c) override {
        // Each line as its count and then its points.
        std::vector<double> flat;
        for (const std::vector<Point>& line : lines) {
            flat.push_back(double(line.size()));
            for (const Point& p : line) flat.insert(flat.end(), {p.x, p.y});
        }
        web_picture_lines(id_, flat.data(), int(lines.size()), width, Rgb(c));
    }

    SIZE MeasureText(const std::string& utf8, const TextStyle& style, int wrapWidth) override {
        web_load_font(style.family.c_str());
        std::int32_t size[2] = {0, 0};
        web_picture_measure(style.family.c_str(), style.pixels, style.bold, utf8.data(),
                            int(utf8.size()), wrapWidth, size);
        return SIZE{size[0], size[1]};
    }

    void DrawText(const std::string& utf8, const TextStyle& style, const Box& r, Align align,
                  Colour c, bool centreVertically) override {
        if (r.w <= 0 || r.h <= 0) return;
        web_load_font(style.family.c_str());
        web_picture_text(id_, style.family.c_str(), style.pixels, style.bold, utf8.data(),
                         int(utf8.size()), r.x, r.y, r.w, r.h, int(align), Rgb(c),
                         centreVertically);
    }

    const std::uint32_t* Pixels(int& pitch) override {
        if (width_ == 0) return nullptr;
        pixels_.resize(std::size_t(width_) * std::size_t(height_));
        web_picture_pixels(id_, pixels_.data());
        pitch = width_ * 4;
        return pixels_.data();
    }

private:
    int id_;
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> pixels_;
};

}  // namespace

std::unique_ptr<draw::WindowCanvas> NewBrowserCanvas() { return std::make_unique<BrowserCanvas>(); }

}  // namespace pf::web
