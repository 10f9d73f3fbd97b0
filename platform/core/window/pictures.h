// The pictures of the system's own windows (message boxes and dialogs), drawn
// the same on every backend: the classic look of their controls on a window
// canvas that the backend provides (Cairo and Pango on the desktop, the
// browser's Canvas 2D on the web), laid out and answering input here.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/draw/window_canvas.h"
#include "platform/types.h"

namespace pf::picture {

using draw::Align;
using draw::Box;
using draw::Colour;
using draw::Point;
using draw::TextStyle;
using Canvas = draw::WindowCanvas;

bool Contains(const Box& r, int x, int y);
// One-pixel lines along the rectangle's inside: top and left, bottom and right.
void Edge(Canvas& canvas, const Box& r, Colour topLeft, Colour bottomRight);
inline void Outline(Canvas& canvas, const Box& r, Colour c) { Edge(canvas, r, c, c); }

// The font family that stands in for a Windows face name (Shift-JIS, as in
// dialog templates), and the pixel size of a point size on a 96-dpi screen.
const char* FamilyForFace(const char* sjisFace);
int PixelsForPoints(int points);

// ---- Controls ----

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

void DrawPushButton(Canvas& canvas, const Box& r, const std::string& label, const TextStyle& style,
                    ButtonLook state);
// A check box or radio button with its label on the right.
void DrawCheckButton(Canvas& canvas, const Box& r, const std::string& label, const TextStyle& style,
                     bool checked, bool radio);
// A sunken white field (edit, list and combo boxes) holding one line of text.
void DrawField(Canvas& canvas, const Box& r, const std::string& text, const TextStyle& style);

// What a pointer does over a picture.
enum class PointerAction { Move, Press, Release };  // the left button

// ---- Message boxes ----

struct BoxButton {
    int answer;         // IDOK, IDYES, ...
    std::string label;  // UTF-8
    char key;           // accelerator letter, or 0
};

// The buttons of a box type (MB_OK, MB_YESNO, ...), left to right.
std::vector<BoxButton> ButtonsFor(UINT type);
// Index of the button that Enter presses first (MB_DEFBUTTONn).
int DefaultButtonFor(UINT type, int count);
// The answer of Escape and of the window's close box: Cancel when there is
// one, otherwise the last button (so a yes/no box closed without an answer says no).
int EscapeAnswerFor(UINT type);

// A message box: icon, wrapped text and a row of buttons, with its focus and
// the button held down; Answer() turns non-zero when it is answered.
class MessageBoxPicture {
public:
    // Laid out for a screen of that width; Ready() is false without a canvas.
    MessageBoxPicture(const std::string& utf8Text, UINT type, std::unique_ptr<Canvas> canvas,
                      int screenWidth);
    bool Ready() const { return ready_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The picture, drawn again; null when there is none.
    Canvas* Paint();
    // A key pressed (a virtual-key code); true when the picture changed.
    bool Key(int vk, bool shift, bool alt);
    bool Pointer(PointerAction action, int x, int y);
    void Close() { answer_ = EscapeAnswerFor(type_); }
    int Answer() const { return answer_; }

private:
    UINT Icon() const;
    int ButtonAt(int x, int y) const;

    UINT type_;
    std::vector<BoxButton> buttons_;
    std::string text_;
    TextStyle style_;
    std::unique_ptr<Canvas> canvas_;
    bool ready_ = false;
    int width_ = 0, height_ = 0;
    Box icon_, textBox_;
    std::vector<Box> buttonBoxs_;
    int focus_ = 0, pressed_ = -1, answer_ = 0;
    bool pressedInside_ = false;
};

// ---- Dialogs ----

// The text of a control with its mnemonic marks taken out ("&OK" -> "OK").
std::string WithoutMnemonics(const std::string& utf8);

// A dialog of the program, drawn from its template and its controls' state.
class DialogPicture {
public:
    explicit DialogPicture(HWND dialog);
    // The controls and size again (after the program changed them).
    void Layout();
    SIZE Client() const { return client_; }
    std::string Title() const;  // UTF-8
    // The picture, drawn again; null without a canvas (made at the first paint).
    Canvas* Paint();
    // Left-button input; a click on a button goes to the dialog (ClickControl).
    // True when the picture changed.
    bool Pointer(PointerAction action, int x, int y);
    HWND Dialog() const { return dialog_; }

    struct Control {
        HWND hwnd = nullptr;
        std::string className;
        std::string text;  // Shift-JIS, from the template (the window's text wins)
        int id = 0;
        DWORD style = 0;
        Box rect;
    };
    const std::vector<Control>& Controls() const { return controls_; }

private:
    void PaintControl(const Control& c, bool pressed);
    int ControlAt(int x, int y) const;

    HWND dialog_;
    std::unique_ptr<Canvas> canvas_;
    TextStyle style_;
    SIZE client_{};
    std::vector<Control> controls_;
    int pressed_ = -1;  // index of the button held down with the pointer
    bool pressedInside_ = false;
};

// A new, empty canvas from the backend's engine; null when there is none.
std::unique_ptr<Canvas> NewCanvas();

}  // namespace pf::picture
