/*
 * Each call looks the key up in KeyboardKeys, slides the two halves by one step, advances the
 * pulse and then draws both halves, so the picture already shows the new positions. The key's
 * index decides the rest: divided by 5 it gives row and column, and its range gives the half. The
 * offsets and the counter are globals that carry the movement from call to call.
 */
#include "el/fonts/keyboard_banner.h"

#include <climits>
#include <cstring>

#include "el/fonts/big_font.h"
#include "el/fonts/prop_font.h"

int KeyboardLeftY = -120;
int KeyboardRightY = -120;
int HighlightKey = 31;
int KeyboardCounter = 0;

const char KeyboardKeys[32] = "QWERTASDFGZXCVBYUIOPHJKL NM   ";
const int KeyboardPulse[15] = {10, 10, 10, 9, 8, 6, 5, 4, 3, 2, 3, 4, 5, 8, 9};

namespace {

constexpr int Hidden = -120;
constexpr int Pitch = 40, Stagger = 10, RightX = 410;
constexpr int NoKey = 31;
constexpr int KeyCount = 27;

struct Row {
    const char* keys;
    int length;
};
constexpr Row Rows[6] = {{"QWERT", 5}, {"ASDFG", 5}, {"ZXCVB", 5},
                         {"YUIOP", 5}, {"HJKL", 4},  {"NM", 2}};

void Slide(int step, int half) {
    if (step < 0) {
        if (KeyboardRightY > Hidden) KeyboardRightY += step;
        if (KeyboardLeftY > Hidden) KeyboardLeftY += step;
        return;
    }
    int* coming = half == 0 ? &KeyboardLeftY : half == 1 ? &KeyboardRightY : nullptr;
    int* going = half == 0 ? &KeyboardRightY : &KeyboardLeftY;
    if (!coming) return;
    // Movement stops at the first value of 0 or more, so a step that divides 120 lands exactly on
    // 0, while 50 goes -120, -70, -20, 30.
    if (*coming < 0) *coming += step;
    if (*going > Hidden) *going -= step;
}

// Rows first..first + 2 of one half at (x0, offset), the key's place blanked;
// then the key alone, pulsing, when this half holds it.
void DrawHalf(int firstRow, int x0, int offset, bool holdsKey) {
    const int keyRow = HighlightKey / 5;
    for (int r = firstRow; r < firstRow + 3; ++r) {
        char row[32] = {};
        std::memcpy(row, Rows[r].keys, std::size_t(Rows[r].length));
        // The blank still advances 40 in mode 1, so the keys after it keep their places. For
        // NoKey, 31 / 5 is row 6, which matches no row.
        if (keyRow == r) row[HighlightKey % 5] = ' ';
        PropFont(x0 + Stagger * r, offset + Pitch * (r - firstRow), row, Rows[r].length, 1);
    }
    if (!holdsKey) return;
    // Set after the rows are drawn, because PropFont puts FadeLevel back to 10. For J, index 21,
    // row 4 and column 1 give x = 410 + 40 + 40 = 490.
    FadeLevel = float(KeyboardPulse[KeyboardCounter % 15]);
    PropFont(x0 + Pitch * (HighlightKey % 5) + Stagger * keyRow, offset + Pitch * (keyRow - firstRow),
             KeyboardKeys + HighlightKey, 1, 1);
}

}  // namespace

void KeyboardBanner(int step, int, int key) {
    HighlightKey = NoKey;
    for (int i = 0; i < KeyCount; ++i)
        if (static_cast<unsigned char>(KeyboardKeys[i]) == key) HighlightKey = i;
    const int half = HighlightKey < 15 ? 0 : HighlightKey < 30 ? 1 : 2;
    Slide(step, half);
    KeyboardCounter = KeyboardCounter == INT_MAX ? 0 : KeyboardCounter + 1;
    DrawHalf(0, 0, KeyboardLeftY, half == 0);
    DrawHalf(3, RightX, KeyboardRightY, half == 1);
}
