// The gallery's pictures, drawn pixel by pixel into objects.
#include <cmath>
#include <functional>

#include "el/draw/elDraw.h"
#include "el/system/clock.h"
#include "gallery.h"

namespace gallery {

// Holds object numbers, not pixels; they are assigned in MakePictures, which has to run before
// PutPhoto or Sparks draws from them.
Pictures Art;

// Packs 0xRRGGBB into the 16-bit layout described by elDraw::PixelFormat, which must be filled in
// first. Each channel is scaled with truncation: with a RedMax of 31, a red of 128 gives 128 * 31
// / 255 = 15.
std::uint16_t Pixel(std::uint32_t rgb) {
    const auto& f = elDraw::PixelFormat;
    const std::uint32_t r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
    return std::uint16_t((r * f.RedMax / 255) << f.RedShift | (g * f.GreenMax / 255) << f.GreenShift |
                         (b * f.BlueMax / 255) << f.BlueShift);
}

namespace {

// Calls colour once per pixel and stores the packed result. If there is no surface or the lock
// fails, the object number is still returned, with nothing drawn into it.
int MakeObject(int w, int h, const std::function<std::uint32_t(int, int)>& colour) {
    const int object = elDraw::CreateObject(w, h, 2);
    IDirectDrawSurface* s = elDraw::ObjectSurface(object);
    if (!s) return object;
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    if (FAILED(s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr))) return object;
    for (int y = 0; y < h; ++y) {
        // lPitch counts bytes and may exceed the width of the pixels, so the row is found on a
        // byte pointer before the cast.
        auto* row = reinterpret_cast<std::uint16_t*>(static_cast<std::uint8_t*>(d.lpSurface) + y * d.lPitch);
        for (int x = 0; x < w; ++x) row[x] = Pixel(colour(x, y));
    }
    s->Unlock(d.lpSurface);
    return object;
}

std::uint32_t Rgb(double r, double g, double b) {
    // The clamp matters to Hue, whose channels run from -2 to 2; adding 0.5 rounds to the nearest
    // step.
    auto c = [](double v) { return std::uint32_t(std::fmin(std::fmax(v, 0.0), 1.0) * 255 + 0.5); };
    return c(r) << 16 | c(g) << 8 | c(b);
}

// A colour wheel hue (0..1) at full saturation.
std::uint32_t Hue(double h, double light) {
    // For h = 0.5 this gives r = -1, g = 1, b = 1, which clamps to cyan.
    const double r = std::fabs(h * 6 - 3) - 1, g = 2 - std::fabs(h * 6 - 2), b = 2 - std::fabs(h * 6 - 4);
    return Rgb(r * light, g * light, b * light);
}

// The order of the tests is the layering: grid lines over the sun, the sun over the hill, the hill
// over the sky.
std::uint32_t Photo(int x, int y) {
    const double sun = std::hypot(x - 190.0, y - 50.0);
    const double hill = 130 + 18 * std::sin(x / 23.0) + 10 * std::sin(x / 9.0);
    if (x % 32 == 0 || y % 32 == 0) return 0xF0F0F0;
    if (sun < 26) return sun < 22 ? 0xFFD040 : 0xFF8020;
    if (y > hill) return Rgb(0.1, 0.35 + 0.3 * (y - hill) / 60, 0.12 + 0.1 * std::sin(x / 5.0));
    return Hue(double(x) / PhotoW, 0.45 + 0.55 * (1 - double(y) / PhotoH));
}

std::uint32_t Sprite(int x, int y) {
    const double dx = x - 63.5, dy = y - 63.5, r = std::hypot(dx, dy);
    if (r >= 62) return 0;  // transparent
    if (r >= 58) return 0xFFFFFF;
    // An arrow pointing up.
    if (std::fabs(dx) < 7 && dy > -20 && dy < 40) return 0xFFFFFF;
    // The head widens downwards from its tip at dy = -48, to a half-width of about 19 where it
    // meets the shaft.
    if (dy <= -20 && dy > -48 && std::fabs(dx) < (dy + 48) * 0.7) return 0xFFFFFF;
    const bool right = dx >= 0, down = dy >= 0;
    return right ? (down ? 0x3070F0 : 0xE03030) : (down ? 0x30C050 : 0xF0C020);
}

std::uint32_t Tile(int x, int y) {
    // Odd rows shift by half a brick, so the joints repeat every 32 pixels across and 24 down.
    const int row = y / 12, shift = row % 2 ? 16 : 0;
    const bool mortar = y % 12 == 11 || (x + shift) % 32 == 31;
    if (mortar) return 0xC8C0B0;
    const int brick = (x + shift) / 32 + row * 3;
    return Rgb(0.55 + 0.08 * (brick % 3), 0.22 + 0.04 * (brick % 2), 0.15);
}

}  // namespace

void PutPhoto() { elDraw::Put(PhotoX, PhotoY, Art.Photo, 0, 0, PhotoW, PhotoH); }

// Both sides of the rectangle must be non-zero, as they are divisors here. The random point is a
// piece's top left corner, so a piece can reach 2 pixels past the right or bottom edge.
void Sparks(int left, int top, int right, int bottom, int count) {
    // 3 x 3 pieces of the compass: its red and yellow quarters and its white arrow.
    static const int pieces[3][2] = {{96, 30}, {30, 30}, {62, 70}};
    for (int n = 0; n < count; ++n) {
        const int x = left + elSystem::Random() % (right - left), y = top + elSystem::Random() % (bottom - top);
        const int* piece = pieces[elSystem::Random() % 3];
        elDraw::Put(x, y, Art.Sprite, piece[0], piece[1], piece[0] + 3, piece[1] + 3);
    }
}

void MakePictures() {
    Art.Photo = MakeObject(PhotoW, PhotoH, Photo);
    Art.Sprite = MakeObject(SpriteSize, SpriteSize, Sprite);
    Art.Tile = MakeObject(TileW, TileH, Tile);
}

}  // namespace gallery
