// SDL key codes to virtual-key codes.
#include "platform/sdl/keymap.h"

namespace pf::sdl {
namespace {

// Keys without a constant of their own in messages.h.
constexpr int VK_CLEAR = 0x0C, VK_SNAPSHOT = 0x2C, VK_SEPARATOR = 0x6C, VK_KANA = 0x15,
              VK_CONVERT = 0x1C, VK_NONCONVERT = 0x1D, VK_OEM_COPY = 0xF2;

// One row of PositionKeys. ByPosition searches the rows in order, after its range tests, and takes
// the first match.
struct ScancodeKey {
    SDL_Scancode scancode;
    int vk;
};

// Keys found by their position on the keyboard (US layout names).
constexpr ScancodeKey PositionKeys[] = {
    {SDL_SCANCODE_RETURN, VK_RETURN},
    {SDL_SCANCODE_ESCAPE, VK_ESCAPE},
    {SDL_SCANCODE_BACKSPACE, VK_BACK},
    {SDL_SCANCODE_TAB, VK_TAB},
    {SDL_SCANCODE_SPACE, VK_SPACE},
    {SDL_SCANCODE_MINUS, VK_OEM_MINUS},
    {SDL_SCANCODE_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_LEFTBRACKET, VK_OEM_4},
    {SDL_SCANCODE_RIGHTBRACKET, VK_OEM_6},
    {SDL_SCANCODE_BACKSLASH, VK_OEM_5},
    {SDL_SCANCODE_NONUSHASH, VK_OEM_5},
    {SDL_SCANCODE_SEMICOLON, VK_OEM_1},
    {SDL_SCANCODE_APOSTROPHE, VK_OEM_7},
    {SDL_SCANCODE_GRAVE, VK_OEM_3},
    {SDL_SCANCODE_COMMA, VK_OEM_COMMA},
    {SDL_SCANCODE_PERIOD, VK_OEM_PERIOD},
    {SDL_SCANCODE_SLASH, VK_OEM_2},
    {SDL_SCANCODE_NONUSBACKSLASH, VK_OEM_102},
    {SDL_SCANCODE_INTERNATIONAL1, VK_OEM_102},  // ro
    {SDL_SCANCODE_INTERNATIONAL2, VK_OEM_COPY},  // katakana/hiragana
    {SDL_SCANCODE_INTERNATIONAL3, VK_OEM_5},     // yen
    {SDL_SCANCODE_INTERNATIONAL4, VK_CONVERT},
    {SDL_SCANCODE_INTERNATIONAL5, VK_NONCONVERT},
    {SDL_SCANCODE_LANG1, VK_KANA},
    {SDL_SCANCODE_CAPSLOCK, VK_CAPITAL},
    {SDL_SCANCODE_PRINTSCREEN, VK_SNAPSHOT},
    {SDL_SCANCODE_SCROLLLOCK, VK_SCROLL},
    {SDL_SCANCODE_PAUSE, VK_PAUSE},
    {SDL_SCANCODE_INSERT, VK_INSERT},
    {SDL_SCANCODE_HOME, VK_HOME},
    {SDL_SCANCODE_PAGEUP, VK_PRIOR},
    {SDL_SCANCODE_DELETE, VK_DELETE},
    {SDL_SCANCODE_END, VK_END},
    {SDL_SCANCODE_PAGEDOWN, VK_NEXT},
    {SDL_SCANCODE_RIGHT, VK_RIGHT},
    {SDL_SCANCODE_LEFT, VK_LEFT},
    {SDL_SCANCODE_DOWN, VK_DOWN},
    {SDL_SCANCODE_UP, VK_UP},
    {SDL_SCANCODE_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDL_SCANCODE_KP_DIVIDE, VK_DIVIDE},
    {SDL_SCANCODE_KP_MULTIPLY, VK_MULTIPLY},
    {SDL_SCANCODE_KP_MINUS, VK_SUBTRACT},
    {SDL_SCANCODE_KP_PLUS, VK_ADD},
    {SDL_SCANCODE_KP_ENTER, VK_RETURN},
    {SDL_SCANCODE_KP_PERIOD, VK_DECIMAL},
    {SDL_SCANCODE_KP_COMMA, VK_SEPARATOR},
    {SDL_SCANCODE_KP_EQUALS, VK_OEM_PLUS},
    {SDL_SCANCODE_CLEAR, VK_CLEAR},
    {SDL_SCANCODE_APPLICATION, VK_APPS},
    {SDL_SCANCODE_MENU, VK_APPS},
    {SDL_SCANCODE_LCTRL, VK_CONTROL},
    {SDL_SCANCODE_RCTRL, VK_CONTROL},
    {SDL_SCANCODE_LSHIFT, VK_SHIFT},
    {SDL_SCANCODE_RSHIFT, VK_SHIFT},
    {SDL_SCANCODE_LALT, VK_MENU},
    {SDL_SCANCODE_RALT, VK_MENU},
    {SDL_SCANCODE_LGUI, VK_LWIN},
    {SDL_SCANCODE_RGUI, VK_RWIN},
    // Media and application keys, with the codes Windows gives them.
    {SDL_SCANCODE_SLEEP, 0x5F},        // VK_SLEEP
    {SDL_SCANCODE_AC_BACK, 0xA6},      // VK_BROWSER_BACK
    {SDL_SCANCODE_AC_FORWARD, 0xA7},   // VK_BROWSER_FORWARD
    {SDL_SCANCODE_AC_REFRESH, 0xA8},   // VK_BROWSER_REFRESH
    {SDL_SCANCODE_AC_STOP, 0xA9},      // VK_BROWSER_STOP
    {SDL_SCANCODE_AC_SEARCH, 0xAA},    // VK_BROWSER_SEARCH
    {SDL_SCANCODE_AC_BOOKMARKS, 0xAB}, // VK_BROWSER_FAVORITES
    {SDL_SCANCODE_AC_HOME, 0xAC},      // VK_BROWSER_HOME
    {SDL_SCANCODE_WWW, 0xAC},
    {SDL_SCANCODE_MUTE, 0xAD},         // VK_VOLUME_MUTE
    {SDL_SCANCODE_AUDIOMUTE, 0xAD},
    {SDL_SCANCODE_VOLUMEDOWN, 0xAE},   // VK_VOLUME_DOWN
    {SDL_SCANCODE_VOLUMEUP, 0xAF},     // VK_VOLUME_UP
    {SDL_SCANCODE_AUDIONEXT, 0xB0},    // VK_MEDIA_NEXT_TRACK
    {SDL_SCANCODE_AUDIOPREV, 0xB1},    // VK_MEDIA_PREV_TRACK
    {SDL_SCANCODE_AUDIOSTOP, 0xB2},    // VK_MEDIA_STOP
    {SDL_SCANCODE_AUDIOPLAY, 0xB3},    // VK_MEDIA_PLAY_PAUSE
    {SDL_SCANCODE_MAIL, 0xB4},         // VK_LAUNCH_MAIL
    {SDL_SCANCODE_MEDIASELECT, 0xB5},  // VK_LAUNCH_MEDIA_SELECT
    {SDL_SCANCODE_COMPUTER, 0xB6},     // VK_LAUNCH_APP1
    {SDL_SCANCODE_CALCULATOR, 0xB7},   // VK_LAUNCH_APP2
};

// Virtual-key codes of letters and digits are their upper-case ASCII codes, while SDL's letter
// symbols are lower case: SDLK_c is 2 past SDLK_a and gives 'A' + 2 = 'C'. The result 0 means
// neither, and no letter or digit has that code.
int LetterOrDigit(SDL_Keycode symbol) {
    if (symbol >= SDLK_a && symbol <= SDLK_z) return 'A' + int(symbol - SDLK_a);
    if (symbol >= SDLK_0 && symbol <= SDLK_9) return '0' + int(symbol - SDLK_0);
    return 0;
}

// Runs of neighbouring scancodes are computed, the rest looked up in PositionKeys. Letters and
// digits are needed here as well, for layouts whose symbols are not Latin letters or digits: on a
// Cyrillic layout the key at the place of Q still gives 'Q'.
int ByPosition(SDL_Scancode s) {
    if (s >= SDL_SCANCODE_A && s <= SDL_SCANCODE_Z) return 'A' + int(s - SDL_SCANCODE_A);
    // SDL numbers the digit row 1 to 9 and then 0, so 0 cannot be part of the run; the keypad
    // below has the same order.
    if (s >= SDL_SCANCODE_1 && s <= SDL_SCANCODE_9) return '1' + int(s - SDL_SCANCODE_1);
    if (s == SDL_SCANCODE_0) return '0';
    if (s >= SDL_SCANCODE_F1 && s <= SDL_SCANCODE_F12) return VK_F1 + int(s - SDL_SCANCODE_F1);
    // F13 does not follow F12 in SDL's numbering, though the virtual-key codes run on: F13 gives
    // VK_F1 + 12 and F24 gives VK_F1 + 23.
    if (s >= SDL_SCANCODE_F13 && s <= SDL_SCANCODE_F24) return VK_F1 + 12 + int(s - SDL_SCANCODE_F13);
    if (s >= SDL_SCANCODE_KP_1 && s <= SDL_SCANCODE_KP_9)
        return VK_NUMPAD0 + 1 + int(s - SDL_SCANCODE_KP_1);
    if (s == SDL_SCANCODE_KP_0) return VK_NUMPAD0;
    for (const ScancodeKey& k : PositionKeys)
        if (k.scancode == s) return k.vk;
    return KeyWithoutCode;
}

}  // namespace

// On a French layout the key right of Tab has the symbol a and gives 'A', although its position is
// that of Q. The first key of the digit row has the symbol '&' there, which is no digit, so its
// position decides and gives '1'.
int VirtualKeyOf(SDL_Keycode symbol, SDL_Scancode scancode) {
    // The keypad digits report digit symbols too; their position decides.
    bool keypad = scancode >= SDL_SCANCODE_KP_DIVIDE && scancode <= SDL_SCANCODE_KP_PERIOD;
    // Without this test a keypad key with a digit symbol would come out as the digit of the main
    // row instead of its VK_NUMPAD code. The range relies on SDL numbering the keypad from divide
    // to period without a gap.
    if (!keypad)
        if (int vk = LetterOrDigit(symbol)) return vk;
    return ByPosition(scancode);
}

}  // namespace pf::sdl
