// The classic look of dialog controls, drawn on a canvas.
#pragma once
#include "platform/sdl/canvas.h"

namespace pf::sdl {

namespace look {
constexpr Colour Face{192 / 255.0, 192 / 255.0, 192 / 255.0};
constexpr Colour Light{1, 1, 1};
constexpr Colour Shadow{128 / 255.0, 128 / 255.0, 128 / 255.0};
constexpr Colour Dark{0, 0, 0};
constexpr Colour Text{0, 0, 0};
constexpr Colour Field{1, 1, 1};
}  // namespace look

struct ButtonLook {
    bool pressed = false;
    bool isDefault = false;
    bool focused = false;
};

void DrawPushButton(Canvas& canvas, const SDL_Rect& r, const std::string& label,
                    const TextStyle& style, ButtonLook state);
// A check box or radio button with its label on the right.
void DrawCheckButton(Canvas& canvas, const SDL_Rect& r, const std::string& label,
                     const TextStyle& style, bool checked, bool radio);
// A sunken white field (edit, list and combo boxes) holding one line of text.
void DrawField(Canvas& canvas, const SDL_Rect& r, const std::string& text, const TextStyle& style);

bool Contains(const SDL_Rect& r, int x, int y);

}  // namespace pf::sdl
