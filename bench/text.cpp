// Text and shapes on the 640 x 480 RGB565 back buffer. elDraw::DebugText of a
// 40-character Japanese line against SDL2_ttf (TTF_RenderUTF8_Solid and a
// blit) with the same IPA Gothic face and size; a hatched polygon, a solid
// polygon and Bézier curves through device contexts against Cairo drawing the
// same figures on the same kind of buffer.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "el/app/host_state.h"
#include "el/draw/elDraw.h"
#include "platform/run.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace {

// Times text and figures drawn on a 16-bit buffer by elDraw and the platform's device contexts,
// and the same kind of work done by SDL2_ttf and Cairo. The elDraw benchmarks each hold a Display,
// which starts the platform and opens the screen, and tears both down at the end. The Cairo ones
// hold a CairoBuffer, a plain block of pixels with a context on it. Setup stays outside the timed
// loops, and the point arrays are shared so that both sides draw the same shapes.
constexpr int W = 640, H = 480;
// 40 characters, in the library's Shift-JIS and in UTF-8 for SDL2_ttf.
constexpr const char* LineSjis = "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじ";
constexpr const char8_t* LineUtf8 = u8"吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。何でも薄暗いじ";
constexpr const char* GothicFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";
// DebugText's cell is 12 high: IPA Gothic at an em of 12 / 1.01 pixels.
constexpr int TtfPointSize = 12;

// Points as x, y pairs, so the counts passed along with these arrays are half their lengths: 5
// here and 7 for Curves.
const std::int32_t Pentagon[] = {320, 40, 600, 220, 500, 450, 140, 450, 40, 220};
// A start point, then two segments of two control points and an end. They meet smoothly at 320,
// 240: the step into it from 260, 40 and the step out to 380, 440 are both 60, 200.
const std::int32_t Curves[] = {20, 400, 120, 40, 260, 40, 320, 240, 380, 440, 520, 440, 620, 80};

LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

struct Display {
    Display() {
        pf::Start(pf::Options{});
        WNDCLASS wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "BENCH";
        RegisterClass(&wc);
        Program.MainWindow = CreateWindowEx(0, "BENCH", "bench", WS_POPUP, 0, 0, W, H, nullptr,
                                            nullptr, nullptr, nullptr);
        elDraw::Display.FullScreen = 1;
        elDraw::Screen(W, H, 2);
    }
    ~Display() {
        elDraw::CloseScreen();
        elDraw::FreeFont();
        pf::Shutdown();
    }
};

// ---- Text ----

void BM_DebugTextJapanese40(benchmark::State& state) {
    Display display;
    for (auto _ : state) {
        elDraw::DebugText(0, 200, LineSjis);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DebugTextJapanese40);

// A different text on every call: laid out and rendered each time.
void BM_DebugTextJapanese40Changing(benchmark::State& state) {
    Display display;
    long n = 0;
    for (auto _ : state) {
        // The number makes each text new, so a result kept from the last call cannot serve. It
        // also adds a few characters to the 40, and building the string is part of the time.
        std::string text = LineSjis + std::to_string(n++);
        elDraw::DebugText(0, 200, text.c_str());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DebugTextJapanese40Changing);

// A cycle of distinct lines, each drawn in turn: while the cycle fits the
// cache of laid-out texts every draw finds its text there; one text more must
// not make every draw lay out and render again (compare the rows).
void BM_DebugTextCycle(benchmark::State& state) {
    Display display;
    std::vector<std::string> texts;
    for (int i = 0; i < state.range(0); ++i) texts.push_back(LineSjis + std::to_string(1000 + i));
    for (const std::string& t : texts) elDraw::DebugText(0, 200, t.c_str());  // the cycle once
    std::size_t n = 0;
    for (auto _ : state) {
        elDraw::DebugText(0, 200, texts[n].c_str());
        n = n + 1 == texts.size() ? 0 : n + 1;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DebugTextCycle)
    ->ArgName("texts")
    ->Arg(64)
    ->Arg(256)
    ->Arg(257)
    ->Arg(320)
    ->Arg(1024)
    ->Arg(1025)
    ->Arg(1280);

// The same with paragraphs: wrapped in a box of 600 pixels, each one's
// picture about 100 KB, so that the cache's bytes run out before its entries.
void BM_TextBoxParagraphCycle(benchmark::State& state) {
    Display display;
    std::vector<std::string> texts;
    for (int i = 0; i < state.range(0); ++i) {
        std::string p;
        for (int k = 0; k < 10; ++k) p += LineSjis;
        texts.push_back(p + std::to_string(1000 + i));
    }
    auto draw = [&](const std::string& text) {
        elDraw::BeginText(1, 16, 0, 0, 0, 0);
        elDraw::TextColor(RGB(255, 255, 255), 0, 1);
        elDraw::TextBox(20, 20, 620, 460, text.c_str(), 0);
        elDraw::EndText();
    };
    for (const std::string& t : texts) draw(t);
    std::size_t n = 0;
    for (auto _ : state) {
        draw(texts[n]);
        n = n + 1 == texts.size() ? 0 : n + 1;
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TextBoxParagraphCycle)->ArgName("texts")->Arg(16)->Arg(156)->Arg(157)->Arg(200);

void BM_SdlTtfSolidJapanese40(benchmark::State& state) {
    TTF_Init();
    TTF_Font* font = TTF_OpenFont(GothicFile, TtfPointSize);
    SDL_Surface* back = SDL_CreateRGBSurfaceWithFormat(0, W, H, 16, SDL_PIXELFORMAT_RGB565);
    if (!font || !back) {
        state.SkipWithError("IPA Gothic or the surface is missing");
        return;
    }
    const SDL_Color white{255, 255, 255, 255};
    // A u8 literal is made of char8_t in C++20, while SDL2_ttf takes const char*.
    const char* text = reinterpret_cast<const char*>(LineUtf8);
    for (auto _ : state) {
        // Rendered and freed in every pass, so this side keeps no finished line between calls.
        SDL_Surface* line = TTF_RenderUTF8_Solid(font, text, white);
        // Only x and y matter to the blit, which takes the size from the source.
        SDL_Rect to{0, 200, 0, 0};
        SDL_BlitSurface(line, nullptr, back, &to);
        SDL_FreeSurface(line);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(back);
    // The font has to be closed while SDL2_ttf is still running, so before TTF_Quit.
    TTF_CloseFont(font);
    TTF_Quit();
}
BENCHMARK(BM_SdlTtfSolidJapanese40);

// ---- Shapes ----

void BM_DrawPolygonHatched(benchmark::State& state) {
    Display display;
    for (auto _ : state) {
        elDraw::DrawPolygon(Pentagon, 5, RGB(255, 0, 0), RGB(0, 0, 128), 1, 1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawPolygonHatched);

// The platform's Polygon with a solid brush, a context taken and given back each time.
void BM_PolygonSolid(benchmark::State& state) {
    Display display;
    std::vector<POINT> points;
    for (int i = 0; i < 5; ++i) points.push_back(POINT{Pentagon[2 * i], Pentagon[2 * i + 1]});
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    for (auto _ : state) {
        HDC dc = nullptr;
        // Each pass pairs GetDC with ReleaseDC, as DirectDraw holds the surface locked while its
        // context is out.
        elDraw::Display.Back->GetDC(&dc);
        HGDIOBJ oldBrush = SelectObject(dc, brush), oldPen = SelectObject(dc, pen);
        Polygon(dc, points.data(), 5);
        // The earlier brush and pen go back in before the context is released, so that ours are
        // selected nowhere when they are deleted after the loop.
        SelectObject(dc, oldBrush);
        SelectObject(dc, oldPen);
        elDraw::Display.Back->ReleaseDC(dc);
        benchmark::ClobberMemory();
    }
    DeleteObject(pen);
    DeleteObject(brush);
}
BENCHMARK(BM_PolygonSolid);

void BM_DrawBezier(benchmark::State& state) {
    Display display;
    const int width = int(state.range(0));
    for (auto _ : state) {
        elDraw::DrawBezier(Curves, 7, RGB(255, 255, 0), width);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawBezier)->ArgName("width")->Arg(1)->Arg(5);

// ---- Cairo alone: one surface and context kept, the same figures ----

struct CairoBuffer {
    std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(std::size_t(W) * H * 2);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(pixels.data(), CAIRO_FORMAT_RGB16_565,
                                                                   W, H, W * 2);
    cairo_t* cr = cairo_create(surface);
    // Pixels are either fully set or left alone, with no blended edges.
    CairoBuffer() { cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE); }
    ~CairoBuffer() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    void Figure(const std::int32_t* xy, int count, double offset) {
        cairo_new_path(cr);
        // With no current point after cairo_new_path, the first cairo_line_to only sets the start.
        for (int i = 0; i < count; ++i) cairo_line_to(cr, xy[2 * i] + offset, xy[2 * i + 1] + offset);
        cairo_close_path(cr);
    }
};

// The caller owns the returned pattern and must destroy it.
cairo_pattern_t* Hatch() {
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
    cairo_surface_flush(tile);
    auto* data = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(tile));
    int stride = cairo_image_surface_get_stride(tile) / 4;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) data[y * stride + x] = (x == y || x + y == 7) ? 0xFFFF0000 : 0xFF000080;
    // Cairo must be told of pixels written behind its back, just as the flush has to come before
    // writing them.
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    // The pattern keeps its own reference to the tile, so this one can go.
    cairo_surface_destroy(tile);
    return pattern;
}

// The pentagon filled with the hatch (range 1) or solid, then outlined.
void BM_CairoPolygon(benchmark::State& state) {
    CairoBuffer b;
    cairo_pattern_t* hatch = Hatch();
    const bool hatched = state.range(0) != 0;
    for (auto _ : state) {
        // Set again in every pass, because the outline below replaces the source.
        if (hatched) cairo_set_source(b.cr, hatch);
        else cairo_set_source_rgb(b.cr, 0, 0, 1);
        b.Figure(Pentagon, 5, 0);
        cairo_fill(b.cr);
        cairo_set_source_rgb(b.cr, 1, hatched ? 0 : 1, hatched ? 0 : 1);
        cairo_set_line_width(b.cr, 1);
        // The fill used up the path, so it is built again. The half pixel centres the line on
        // pixels: at 40 a line of width 1 covers 40 to 41 instead of 39.5 to 40.5.
        b.Figure(Pentagon, 5, 0.5);
        cairo_stroke(b.cr);
        benchmark::ClobberMemory();
    }
    cairo_pattern_destroy(hatch);
}
BENCHMARK(BM_CairoPolygon)->ArgName("hatched")->Arg(1)->Arg(0);

void BM_CairoBezier(benchmark::State& state) {
    CairoBuffer b;
    const int width = int(state.range(0));
    for (auto _ : state) {
        cairo_set_source_rgb(b.cr, 1, 1, 0);
        cairo_set_line_width(b.cr, width);
        cairo_set_line_cap(b.cr, width > 1 ? CAIRO_LINE_CAP_ROUND : CAIRO_LINE_CAP_SQUARE);
        cairo_set_line_join(b.cr, width > 1 ? CAIRO_LINE_JOIN_ROUND : CAIRO_LINE_JOIN_MITER);
        cairo_new_path(b.cr);
        cairo_move_to(b.cr, Curves[0] + 0.5, Curves[1] + 0.5);
        // Runs for i = 1 and i = 4, taking points 1 to 3 and then 4 to 6; each curve starts where
        // the last one ended.
        for (int i = 1; i + 2 < 7; i += 3)
            cairo_curve_to(b.cr, Curves[2 * i] + 0.5, Curves[2 * i + 1] + 0.5, Curves[2 * i + 2] + 0.5,
                           Curves[2 * i + 3] + 0.5, Curves[2 * i + 4] + 0.5, Curves[2 * i + 5] + 0.5);
        cairo_stroke(b.cr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CairoBezier)->ArgName("width")->Arg(1)->Arg(5);

}  // namespace

BENCHMARK_MAIN();
