// Generator of the program's pictures: the letter, tile and digit bitmaps, the
// proportional font (8-bit palette BMP, bottom-up) and the icon.
//
//   make_pictures OUTPUT_DIR [FONT_FAMILY]
//
// Glyphs are drawn with antialiasing off, so every pixel is pure white or pure
// black. The outputs are committed; the build itself needs no fonts.
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tools/file_bytes.h"

namespace {

std::string FontFamily = "DejaVu Sans";

// An 8-bit palette picture, rows top-down.
struct Picture {
    int width, height;
    std::vector<std::uint32_t> palette;  // 0x00RRGGBB
    Bytes index;

    Picture(int w, int h, std::vector<std::uint32_t> colors)
        : width(w), height(h), palette(std::move(colors)), index(std::size_t(w) * h, 0) {}
    std::uint8_t& At(int x, int y) { return index[std::size_t(y) * width + x]; }
};

void PutInfoHeader(Bytes& b, int width, int height, int bits, std::uint32_t imageSize,
                   std::uint32_t colorsUsed) {
    Put32(b, 40);
    Put32(b, std::uint32_t(width));
    Put32(b, std::uint32_t(height));
    Put16(b, 1);
    Put16(b, std::uint32_t(bits));
    Put32(b, 0);  // BI_RGB
    Put32(b, imageSize);
    Put32(b, 2835);  // 72 dpi
    Put32(b, 2835);
    Put32(b, colorsUsed);
    Put32(b, 0);
}

// BITMAPFILEHEADER, BITMAPINFOHEADER, the colour table, bottom-up rows.
bool WriteBmp(const std::string& path, const Picture& pic) {
    std::uint32_t stride = (std::uint32_t(pic.width) + 3) & ~3u;
    std::uint32_t imageSize = stride * pic.height;
    std::uint32_t offset = 14 + 40 + 4 * std::uint32_t(pic.palette.size());
    Bytes b = {'B', 'M'};
    Put32(b, offset + imageSize);
    Put32(b, 0);
    Put32(b, offset);
    PutInfoHeader(b, pic.width, pic.height, 8, imageSize, std::uint32_t(pic.palette.size()));
    for (std::uint32_t c : pic.palette) Put32(b, c);  // B, G, R, 0
    for (int y = pic.height - 1; y >= 0; --y) {
        const std::uint8_t* row = &pic.index[std::size_t(y) * pic.width];
        b.insert(b.end(), row, row + pic.width);
        b.insert(b.end(), stride - pic.width, 0);
    }
    return WriteFile(path, b);
}

// ---- Glyphs ----

// A glyph drawn without antialiasing: its lit pixels and the baseline row.
struct GlyphMask {
    int width = 0, height = 0, baseline = 0;
    Bytes lit;  // 1 = ink
    int left = 0, top = 0, right = 0, bottom = 0;  // ink box, right and bottom exclusive
    bool Lit(int x, int y) const { return lit[std::size_t(y) * width + x] != 0; }
};

constexpr int Canvas = 256, Origin = 64;

void FindInk(GlyphMask& g) {
    g.left = g.width, g.top = g.height, g.right = 0, g.bottom = 0;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.Lit(x, y)) {
                g.left = std::min(g.left, x), g.right = std::max(g.right, x + 1);
                g.top = std::min(g.top, y), g.bottom = std::max(g.bottom, y + 1);
            }
}

// Renders text in bold at the pixel size, squeezed by scaleX and scaleY
// (anchored at the top of the layout).
GlyphMask RenderGlyph(const char* text, double pixelSize, double scaleX, double scaleY) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, Canvas, Canvas);
    cairo_t* cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_translate(cr, Origin, Origin);
    cairo_scale(cr, scaleX, scaleY);

    PangoLayout* layout = pango_cairo_create_layout(cr);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), options);
    pango_layout_context_changed(layout);
    PangoFontDescription* font = pango_font_description_from_string(FontFamily.c_str());
    pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    pango_font_description_set_absolute_size(font, pixelSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, text, -1);

    cairo_set_source_rgba(cr, 1, 1, 1, 1);
    pango_cairo_show_layout(cr, layout);
    cairo_surface_flush(surface);

    GlyphMask g;
    g.width = Canvas, g.height = Canvas;
    g.baseline = Origin + pango_layout_get_baseline(layout) / PANGO_SCALE;
    g.lit.resize(std::size_t(Canvas) * Canvas);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < Canvas; ++y)
        for (int x = 0; x < Canvas; ++x)
            g.lit[std::size_t(y) * Canvas + x] = data[y * stride + x] >= 128;
    FindInk(g);

    pango_font_description_free(font);
    cairo_font_options_destroy(options);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return g;
}

// How the glyphs of one set sit in their cells.
struct GlyphStyle {
    double pixelSize;  // font size
    int maxWidth;      // wider glyphs are squeezed to this ink width
    int baselineRow;   // baseline, counted from the top of the cell
};

constexpr int CellMargin = 1;  // rows and columns kept clear inside each cell

// Renders text so that its ink is at most maxWidth wide and maxHeight high,
// squeezing it a step at a time where it is larger.
GlyphMask FitGlyph(const char* text, double pixelSize, int maxWidth, int maxHeight) {
    double sx = 1.0, sy = 1.0;
    GlyphMask g = RenderGlyph(text, pixelSize, sx, sy);
    // The scale limit keeps a glyph that cannot fit from looping; the caller
    // then reports it.
    while ((g.right - g.left > maxWidth || g.bottom - g.top > maxHeight) && sx > 0.25 &&
           sy > 0.25) {
        if (g.right - g.left > maxWidth) sx -= 0.005;
        if (g.bottom - g.top > maxHeight) sy -= 0.005;
        g = RenderGlyph(text, pixelSize, sx, sy);
    }
    return g;
}

// Draws text centred across the cell (left, top)-(left + width, top + height)
// on the style's baseline. A glyph reaching below the cell (a descender) is
// squeezed vertically from its top. Ink outside the cell is a layout error.
bool PlaceGlyph(Picture& pic, const char* text, const GlyphStyle& style, int left, int top,
                int width, int height) {
    GlyphMask plain = RenderGlyph(text, style.pixelSize, 1.0, 1.0);
    int inkTop = top + style.baselineRow + (plain.top - plain.baseline);
    int maxHeight = top + height - CellMargin - inkTop;
    GlyphMask g = FitGlyph(text, style.pixelSize, style.maxWidth, maxHeight);
    int dx = left + (width - (g.right - g.left)) / 2 - g.left;
    int dy = inkTop - g.top;
    bool inside = true;
    for (int y = g.top; y < g.bottom; ++y)
        for (int x = g.left; x < g.right; ++x) {
            if (!g.Lit(x, y)) continue;
            int px = x + dx, py = y + dy;
            if (px < left || px >= left + width || py < top || py >= top + height) {
                inside = false;
                continue;
            }
            pic.At(px, py) = 1;
        }
    if (!inside) std::fprintf(stderr, "glyph \"%s\" does not fit its cell\n", text);
    return inside;
}

const std::uint32_t Black = 0x000000, White = 0xFFFFFF, Grey = 0x0A0A0A;

// Letters: A to Z in 60 x 60 cells, six to a row.
const GlyphStyle LetterStyle = {64.0, 54, 53};
// Digits and the point: 40 pixels wide, rows 0 to 59, on the letters' baseline.
const GlyphStyle DigitStyle = {64.0, 34, 53};

bool MakeLetters(const std::string& dir) {
    Picture pic(360, 300, {Black, White});
    bool ok = true;
    for (int k = 0; k < 26; ++k) {
        char text[2] = {char('A' + k), 0};
        ok &= PlaceGlyph(pic, text, LetterStyle, 60 * (k % 6), 60 * (k / 6), 60, 60);
    }
    return ok && WriteBmp(dir + "/bitmap1.bmp", pic);
}

bool MakeDigits(const std::string& dir) {
    Picture pic(440, 64, {Black, White});
    bool ok = true;
    for (int d = 0; d < 10; ++d) {
        char text[2] = {char('0' + d), 0};
        ok &= PlaceGlyph(pic, text, DigitStyle, 40 * d, 0, 40, 60);
    }
    ok &= PlaceGlyph(pic, ".", DigitStyle, 400, 0, 40, 60);
    // The sparkle: a 3 x 3 plus at (0, 60).
    pic.At(1, 60) = 1;
    pic.At(0, 61) = pic.At(1, 61) = pic.At(2, 61) = 1;
    pic.At(1, 62) = 1;
    return ok && WriteBmp(dir + "/bitmap3.bmp", pic);
}

// The proportional font: two rows of 45-pixel glyphs, capitals in row 0 and
// codes 44 to 63 in row 1, each glyph inside its span of the width tables.
const int PropLetterEdges[27] = {0,   27,  53,  80,  108, 128, 147, 173, 200, 212, 230, 256, 274, 308,
                                 334, 360, 384, 410, 435, 459, 483, 506, 532, 569, 591, 615, 634};
const int PropPunctuationEdges[21] = {0,   6,   20,  29,  49,  73,  93,  117, 140, 166, 192,
                                      216, 237, 263, 289, 299, 309, 335, 361, 386, 411};
constexpr int PropRow = 45;
constexpr double PropPixelSize = 46.0;
constexpr int PropBaseline = 38;

bool MakePropFont(const std::string& dir) {
    Picture pic(PropLetterEdges[26], 2 * PropRow, {Black, White});
    bool ok = true;
    auto place = [&](char ch, const int* edges, int k, int top) {
        char text[2] = {ch, 0};
        int left = edges[k], width = edges[k + 1] - edges[k];
        GlyphStyle style = {PropPixelSize, width - 2 * CellMargin, PropBaseline};
        ok &= PlaceGlyph(pic, text, style, left, top, width, PropRow);
    };
    for (int k = 0; k < 26; ++k) place(char('A' + k), PropLetterEdges, k, 0);
    for (int k = 0; k < 20; ++k) place(char(44 + k), PropPunctuationEdges, k, PropRow);
    return ok && WriteBmp(dir + "/propfont.bmp", pic);
}

// The fade tiles: ten 64 x 48 tiles, each one 8 x 8 pattern repeated.
const char* const TilePatterns[10][8] = {
    {"#.......", "........", "........", "........", "........", "........", "........", "........"},
    {"#...#...", "........", "........", "........", "#...#...", "........", "........", "........"},
    {"#...#...", "........", "..#...#.", "........", "#...#...", "........", "..#...#.", "........"},
    {"#.#.#.#.", "........", "#.#.#.#.", "........", "#.#.#.#.", "........", "#.#.#.#.", "........"},
    {"#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#", "#.#.#.#.", ".#.#.#.#"},
    {"#.#.#.#.", "########", "#.#.#.#.", "########", "#.#.#.#.", "########", "#.#.#.#.", "########"},
    {"#.###.##", "########", "###.###.", "########", "#.###.##", "########", "###.###.", "########"},
    {"#.###.##", "########", "########", "########", "#.###.##", "########", "########", "########"},
    {"#.######", "########", "########", "########", "########", "########", "########", "########"},
    {"########", "########", "########", "########", "########", "########", "########", "########"},
};

bool MakeTiles(const std::string& dir) {
    Picture pic(640, 48, {Black, Grey});
    for (int tile = 0; tile < 10; ++tile)
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x)
                pic.At(64 * tile + x, y) = TilePatterns[tile][y % 8][x % 8] == '#';
    return WriteBmp(dir + "/bitmap2.bmp", pic);
}

// ---- Icon ----

// An antialiased icon picture: a dark rounded square with a white "M" and,
// when there is room, a sparkle.
std::vector<std::uint32_t> RenderIcon(int size) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    double s = size, r = s * 0.2, m = s >= 32 ? 1.0 : 0.5;
    cairo_new_sub_path(cr);
    cairo_arc(cr, s - m - r, m + r, r, -M_PI / 2, 0);
    cairo_arc(cr, s - m - r, s - m - r, r, 0, M_PI / 2);
    cairo_arc(cr, m + r, s - m - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, m + r, m + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, 0, s);
    cairo_pattern_add_color_stop_rgb(fill, 0, 0.16, 0.22, 0.46);
    cairo_pattern_add_color_stop_rgb(fill, 1, 0.03, 0.04, 0.14);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);

    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string(FontFamily.c_str());
    pango_font_description_set_weight(font, PANGO_WEIGHT_BOLD);
    double letterSize = size >= 32 ? 0.68 : 0.8;
    pango_font_description_set_absolute_size(font, s * letterSize * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, "M", -1);
    PangoRectangle ink;
    pango_layout_get_pixel_extents(layout, &ink, nullptr);
    double drop = size >= 32 ? 2 : 0;  // room for the sparkle above
    cairo_move_to(cr, std::round((s - ink.width) / 2.0 - ink.x),
                  std::round((s - ink.height) / 2.0 - ink.y + drop));
    cairo_set_source_rgb(cr, 1, 1, 1);
    pango_cairo_show_layout(cr, layout);
    pango_font_description_free(font);
    g_object_unref(layout);

    if (size >= 32) {  // a small plus in the top right corner
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_rectangle(cr, s - 8, 3, 1, 5);
        cairo_rectangle(cr, s - 10, 5, 5, 1);
        cairo_fill(cr);
    }
    cairo_surface_flush(surface);

    std::vector<std::uint32_t> argb(std::size_t(size) * size);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Cairo keeps premultiplied alpha; icons store it straight.
            std::uint32_t p = *reinterpret_cast<const std::uint32_t*>(data + y * stride + 4 * x);
            std::uint32_t a = p >> 24, rgb = 0;
            for (int shift = 0; shift < 24 && a; shift += 8) {
                std::uint32_t c = (p >> shift) & 0xFF;
                rgb |= std::min<std::uint32_t>(255, (c * 255 + a / 2) / a) << shift;
            }
            argb[std::size_t(y) * size + x] = (a << 24) | rgb;
        }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return argb;
}

// One icon image in BMP form: header of double height, 32-bit colour rows
// and the 1-bit transparency mask, both bottom-up.
Bytes IconImage(int size) {
    std::vector<std::uint32_t> argb = RenderIcon(size);
    std::uint32_t maskStride = ((std::uint32_t(size) + 31) / 32) * 4;
    std::uint32_t imageSize = 4u * size * size + maskStride * size;
    Bytes b;
    PutInfoHeader(b, size, 2 * size, 32, imageSize, 0);
    for (int y = size - 1; y >= 0; --y)
        for (int x = 0; x < size; ++x) Put32(b, argb[std::size_t(y) * size + x]);
    for (int y = size - 1; y >= 0; --y) {
        Bytes row(maskStride, 0);
        for (int x = 0; x < size; ++x)
            if ((argb[std::size_t(y) * size + x] >> 24) == 0) row[x / 8] |= std::uint8_t(0x80 >> (x % 8));
        b.insert(b.end(), row.begin(), row.end());
    }
    return b;
}

bool MakeIcon(const std::string& dir) {
    const int sizes[] = {32, 16};
    std::vector<Bytes> images;
    for (int size : sizes) images.push_back(IconImage(size));
    Bytes b;
    Put16(b, 0);
    Put16(b, 1);  // icon
    Put16(b, std::uint32_t(images.size()));
    std::uint32_t offset = 6 + 16 * std::uint32_t(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        b.push_back(std::uint8_t(sizes[i]));
        b.push_back(std::uint8_t(sizes[i]));
        b.push_back(0);  // no colour table
        b.push_back(0);
        Put16(b, 1);   // planes
        Put16(b, 32);  // bits per pixel
        Put32(b, std::uint32_t(images[i].size()));
        Put32(b, offset);
        offset += std::uint32_t(images[i].size());
    }
    for (const Bytes& image : images) b.insert(b.end(), image.begin(), image.end());
    return WriteFile(dir + "/main.ico", b);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR [FONT_FAMILY]\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    if (argc == 3) FontFamily = argv[2];
    bool ok = MakeLetters(dir);
    ok &= MakeTiles(dir);
    ok &= MakeDigits(dir);
    ok &= MakePropFont(dir);
    ok &= MakeIcon(dir);
    return ok ? 0 : 1;
}
