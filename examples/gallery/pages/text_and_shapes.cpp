// Text and shapes: a wrapped Japanese paragraph and its measured height, the
// three alignments, turned text, the diagonal cross over a picture with its
// gaps painted and left clear, lines, a box, a Bézier curve and pixels,
// faded text at four levels, the proportional font at its own size and
// scaled, the keyboard banner and the frame-rate meter.
#include <cstdint>

#include "el/draw/elDraw.h"
#include "el/fonts/big_font.h"
#include "el/fonts/keyboard_banner.h"
#include "el/fonts/prop_font.h"
#include "examples/gallery/gallery.h"

namespace {

using namespace gallery;

constexpr const char* Paragraph =
    "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。"
    "何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。";

void Frame(int left, int top, int right, int bottom, COLORREF color) {
    const std::int32_t corners[] = {left, top, right - 1, top, right - 1, bottom - 1, left, bottom - 1};
    elDraw::DrawPolygon(corners, 4, color, 0, 1, 0);
}

void Label(int x, int y, const char* text) {
    elDraw::BeginText(1, 12, 0, 0, 0, 0);
    elDraw::TextColor(RGB(160, 200, 255), 0, 1);
    elDraw::Text(x, y, text);
    elDraw::EndText();
}

void Start() {
    // Display setup leaves the font record out when there is no sound device
    // (the gallery runs without one); the text operations need it.
    if (!elDraw::FontRecord) elDraw::AllocFont();
    static const int picture = elDraw::LoadObject("propfont.bmp", 2);
    PropFontObject = picture;
}

void Draw(float) {
    elDraw::ClearScreen();
    // A wrapped Japanese paragraph and its measured height.
    elDraw::BeginText(0, 16, 0, 0, 0, 0);
    int height = elDraw::MeasureText(8, 20, 208, 200, Paragraph);
    elDraw::TextColor(RGB(255, 255, 255), 0, 1);
    elDraw::TextBox(8, 20, 208, 200, Paragraph, 0);
    elDraw::EndText();
    Frame(7, 19, 209, 21 + height, RGB(90, 90, 90));
    elDraw::DebugPrint(8, 24 + height, "MeasureText: %d", height);

    // The three alignments in bold Gothic on a painted background (centred
    // underlined, right italic).
    const char* names[3] = {"左寄せ Left", "中央 Centre", "右寄せ Right"};
    for (int align = 0; align < 3; ++align) {
        const int top = 20 + 32 * align;
        elDraw::BeginText(1, 20, 0, 1, align == 2, align == 1);
        elDraw::TextColor(RGB(255, 255, 0), RGB(0, 0, 128), 0);
        elDraw::TextBox(224, top, 424, top + 24, names[align], align);
        elDraw::EndText();
        Frame(223, top - 1, 425, top + 25, RGB(90, 90, 90));
    }
    // The hatch over a picture: gaps painted, then gaps left transparent.
    elDraw::Put(446, 20, Art.Photo, 60, 40, 180, 160);
    const std::int32_t painted[] = {440, 16, 520, 24, 500, 100, 444, 90};
    elDraw::DrawPolygon(painted, 4, RGB(0, 255, 255), RGB(128, 0, 128), 1, 1);
    const std::int32_t clear[] = {500, 60, 580, 70, 570, 150, 490, 140};
    elDraw::DrawPolygon(clear, 4, RGB(255, 64, 64), 0, 2, 2);
    // Turned text.
    elDraw::BeginText(1, 20, 90, 0, 0, 0);
    elDraw::TextColor(RGB(255, 160, 160), 0, 1);
    elDraw::Text(600, 150, "回転 90°");
    elDraw::EndText();

    // Shapes: lines, a box, a Bézier, pixels.
    elDraw::DrawLine(224, 120, 424, 120, RGB(255, 255, 255), 1);
    elDraw::DrawLine(224, 130, 424, 150, RGB(0, 255, 0), 3);
    elDraw::DrawBox(230, 160, 290, 200, RGB(0, 0, 255), RGB(255, 255, 255), 1);
    const std::int32_t curve[] = {300, 200, 320, 150, 380, 150, 400, 200, 410, 225, 420, 160, 430, 170};
    elDraw::DrawBezier(curve, 7, RGB(255, 128, 0), 2);
    for (int i = 0; i < 40; ++i) elDraw::PutPixel(230 + 3 * i, 208 + (i % 5), RGB(255, 255, 255));

    // FadeText at four levels.
    const float levels[4] = {10, 7.5f, 5, 2.5f};
    for (int i = 0; i < 4; ++i) {
        FadeLevel = levels[i];
        elDraw::FadeText(8 + 130 * i, 226, "フェード文字", 20);
    }

    // PropFont at its own size and scaled to 30 pixels, proportional and at a pitch of 40.
    PropFont(8, 256, "PROPFONT 0-9?", 13, 0);
    PropFont(390, 256, "AB,C", 4, 1);
    PropFontScale = 30;
    PropFont(8, 306, "SCALED:30", 9, 0);

    // The keyboard banner with F to type, both halves shown (moved down the
    // screen); F pulses from frame to frame.
    KeyboardLeftY = KeyboardRightY = 352;
    KeyboardBanner(0, 0, 'F');
    Label(240, 360, "KeyboardBanner: F, pulsing");

    // The frame-rate meter over everything.
    elDraw::ShowFps();
}

}  // namespace

GALLERY_PAGE(500, "text-and-shapes", "elDraw text, shapes, PropFont, KeyboardBanner", Start, Draw);
