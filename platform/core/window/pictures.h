// The pictures of the system's own windows (message boxes and dialogs), drawn
// the same on every backend: the classic look of their controls on a canvas
// that the backend's engine provides (Cairo and Pango on the desktop, the
// browser's Canvas 2D on the web), laid out and answering input here.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/types.h"

namespace pf::picture {

struct Colour {
    double r, g, b;
};

// A rectangle of pixels: its top left and size.
struct Area {
    int x = 0, y = 0, w = 0, h = 0;
};
bool Contains(const Area& a, int x, int y);

struct Point {
    double x, y;
};

struct TextStyle {
    std::string family;  // fontconfig family
    int pixels = 12;
    bool bold = false;
};

enum class Align { Left, Centre, Right };

// The font family that stands in for a Windows face name (Shift-JIS, as in
// dialog templates), and the pixel size of a point size on a 96-dpi screen.
const char* FamilyForFace(const char* sjisFace);
int PixelsForPoints(int points);

class Canvas {
public:
    virtual ~Canvas() = default;

    virtual bool Resize(int width, int height) = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void Fill(const Area& r, Colour c) = 0;
    // One-pixel lines along the rectangle's inside: top and left, bottom and right.
    void Edge(const Area& r, Colour topLeft, Colour bottomRight);
    void Outline(const Area& r, Colour c) { Edge(r, c, c); }
    virtual void DottedOutline(const Area& r, Colour c) = 0;
    // A closed figure filled, then outlined one pixel wide.
    virtual void Polygon(const std::vector<Point>& corners, Colour fill, Colour outline) = 0;
    // A circle filled, then outlined one pixel wide when outline is given.
    virtual void Circle(Point centre, double radius, Colour fill, const Colour* outline) = 0;
    // Open lines of the width, drawn as one.
    virtual void Lines(const std::vector<std::vector<Point>>& lines, double width, Colour c) = 0;
    // Size of a UTF-8 text, wrapped to the width when it is above 0.
    virtual SIZE MeasureText(const std::string& utf8, const TextStyle& style,
                             int wrapWidth = 0) = 0;
    // Draws the text in the rectangle (wrapped to its width), aligned, and
    // centred vertically when asked. A line a little too wide for a one-line
    // box is narrowed rather than broken.
    virtual void DrawText(const std::string& utf8, const TextStyle& style, const Area& r,
                          Align align, Colour c, bool centreVertically) = 0;
    // The picture: Height() rows of Width() 0x00RRGGBB words, pitch bytes apart.
    virtual const std::uint32_t* Pixels(int& pitch) = 0;
};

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

void DrawPushButton(Canvas& canvas, const Area& r, const std::string& label, const TextStyle& style,
                    ButtonLook state);
// A check box or radio button with its label on the right.
void DrawCheckButton(Canvas& canvas, const Area& r, const std::string& label,
                     const TextStyle& style, bool checked, bool radio);
// A sunken white field (edit, list and combo boxes) holding one line of text.
void DrawField(Canvas& canvas, const Area& r, const std::string& text, const TextStyle& style);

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
    Area icon_, textArea_;
    std::vector<Area> buttonAreas_;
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
        Area rect;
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
