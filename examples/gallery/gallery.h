// morivel-gallery: a program on the library that shows its effects, one page
// after another. Each page lives in its own file under pages/ and adds itself
// to the table with GALLERY_PAGE; pages run in the order of their numbers.
#pragma once
#include <cstdint>

namespace gallery {

struct Page {
    int Order;             // pages run by this number, lowest first
    const char* Name;      // one word, also the argument that picks the page
    const char* Shows;     // the operation shown, in a few words
    void (*Start)();       // when the page begins (may be null)
    void (*Draw)(float t); // every frame; t is the seconds since the page began
};

// Adds a page to the table; returns true (for the registering initialiser).
bool AddPage(const Page& page);

// Object numbers of the pictures every page may use.
struct Pictures {
    int Photo = 0;   // 256 x 192: colour gradients, a grid, a sun and hills
    int Sprite = 0;  // 128 x 128: a compass disc with an arrow on black (transparent)
    int Tile = 0;    // 64 x 48: bricks
};
extern Pictures Art;
constexpr int PhotoW = 256, PhotoH = 192, SpriteSize = 128, TileW = 64, TileH = 48;

// The 16-bit pixel of a colour (0xRRGGBB) on the back buffer's format.
std::uint16_t Pixel(std::uint32_t rgb);
// Makes the pictures (after the display is open).
void MakePictures();

// The photo in the middle of the screen.
constexpr int PhotoX = (640 - PhotoW) / 2, PhotoY = (480 - PhotoH) / 2;
void PutPhoto();
// count small sparks (red, yellow, white) at random places of a band.
void Sparks(int left, int top, int right, int bottom, int count);

}  // namespace gallery

#define GALLERY_CONCAT_(a, b) a##b
#define GALLERY_CONCAT(a, b) GALLERY_CONCAT_(a, b)
// GALLERY_PAGE(order, "name", "what it shows", start, draw) in a page's file.
#define GALLERY_PAGE(...) \
    static const bool GALLERY_CONCAT(PageAdded, __LINE__) = gallery::AddPage(gallery::Page{__VA_ARGS__})
