// The tile fade and the twelve wipes that Flip lays over a frame.
#include "el/draw/transition_steps.h"

#include "el/draw/blit.h"
#include "el/draw/display.h"
#include "el/draw/objects.h"
#include "el/draw/present.h"
#include "el/system/elSystem.h"

namespace elDraw {

TransitionState Transition;
std::int32_t FadeTiles = 0;

namespace {

constexpr int TileWidth = 64, TileHeight = 48;

// Tile n over a 10 x 10 grid of 640 x 480, whatever the display size.
void DrawTiles(int n) {
    // The tiles lie side by side in the sheet, numbered from 1: n = 3 takes columns 128 to 192.
    int left = TileWidth * (n - 1);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            Put(TileWidth * i, TileHeight * j, FadeTiles, left, 0, left + TileWidth, TileHeight);
}

// Object 1 over the frame.
void Cover(int x, int y, int left, int top, int right, int bottom) {
    PutSolid(x, y, 1, left, top, right, bottom);
}

// For a non-negative random number the offset runs from -k to k - 1: k = 3 gives -3 to 2. k must
// be at least 1, which StepsFit ensures.
int Shake(int k) { return elSystem::Random() % (2 * k) - k; }

// Covers the rows that are not multiples of n, so the cover thickens as n grows: n = 1 covers
// nothing, n = 2 every other row, and n = 10 nine rows in ten. A shaken row gets its own sideways
// offset.
void DrawRows(int n, int H, int W, int k, bool shaken) {
    for (int y = 0; y < H; ++y)
        if (y % n != 0) Cover(shaken ? Shake(k) : 0, y, 0, y, W, y + 1);
}

// One band starts every S rows and is n + 1 rows high. With S = 10, n = 4 covers rows 0 to 4, 10
// to 14 and so on, and n = 9 leaves no gap. S must be positive or the loop would not advance.
void DrawBands(int n, int H, int W, int S, int k, bool shaken) {
    for (int y = 0; y < H; y += S) Cover(shaken ? Shake(k) : 0, y, 0, y, W, y + n + 1);
}

// Styles 2..12 divide by Steps, and the shaken styles by 2k.
bool StepsFit(int style, int S, int k) {
    if (style == 1) return true;
    if (S < 1) return false;
    return (style != 3 && style != 4) || k >= 1;
}

void DrawWipe(int style, int n) {
    // k counts down as n counts up: with 10 steps, n = 1 gives 10 and n = 10 gives 1. The sliding
    // styles use it as the distance still to go.
    const int W = Display.Width, H = Display.Height, S = Transition.Steps, k = S - n + 1;
    if (!StepsFit(style, S, k)) return;
    switch (style) {
        case 1: DrawRows(n, H, W, k, false); break;
        case 2: DrawBands(n, H, W, S, k, false); break;
        case 3: DrawRows(n, H, W, k, true); break;
        case 4: DrawBands(n, H, W, S, k, true); break;
        // The division comes first and truncates, so each step is a whole number of pixels. With H
        // = 480 and S = 10 the picture sits at -480 for n = 1 and at -48 for n = 10.
        case 5: Cover(0, (-H / S) * k, 0, 0, W, H); break;
        case 6: Cover(0, (H / S) * k, 0, 0, W, H); break;
        case 7: Cover((-W / S) * k, 0, 0, 0, W, H); break;
        case 8: Cover((W / S) * k, 0, 0, 0, W, H); break;
        case 9:
            // The upper half comes down from above while the lower half rises from below, both by
            // the same k.
            Cover(0, ((-H / 2) / S) * k, 0, 0, W, H / 2);
            Cover(0, H / 2 + ((H / 2) / S) * k, 0, H / 2, W, H);
            break;
        case 10:
            Cover(((-W / 2) / S) * k, 0, 0, 0, W / 2, H);
            Cover(W / 2 + ((W / 2) / S) * k, 0, W / 2, 0, W, H);
            break;
        case 11: Cover(0, 0, 0, 0, (W / S) * n, H); break;
        // Target and source start at the same column, so the picture stays still while its visible
        // part grows leftwards. With W = 640, S = 10 and n = 4, columns 448 to 640 are covered.
        case 12: Cover((W / S) * k, 0, (W / S) * k, 0, W, H); break;
        default: break;
    }
}

}  // namespace

void StepTransition() {
    int n = Transition.Counter;
    if (Transition.Style == 0) DrawTiles(n);
    else DrawWipe(Transition.Style, n);

    // Advancing after the draw means that FadeOut shows steps 1 to 10 and FadeIn 10 to 1. The end
    // at 10 is fixed and does not follow Steps. Once past either end, counter and direction both
    // return to 0.
    Transition.Counter += Transition.Direction;
    if ((Transition.Direction == -1 && Transition.Counter < 1) ||
        (Transition.Direction == 1 && Transition.Counter > 10)) {
        Transition.Counter = 0;
        Transition.Direction = 0;
    }
}

void FadeOut() {
    Transition.Counter = 1;
    Transition.Direction = 1;
}

void FadeIn() {
    Transition.Counter = 10;
    Transition.Direction = -1;
}

int LoadFadeTiles(const char* name) {
    SetKeyColor(0);
    FadeTiles = LoadObject(name, 2);
    return FadeTiles;
}

}  // namespace elDraw
