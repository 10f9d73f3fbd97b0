// The message box window: icon, wrapped text and a row of buttons.
#include "platform/sdl/message_box.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/core/sound/service.h"
#include "platform/run.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/widgets.h"
#include "platform/sdl/x11_hints.h"

namespace pf::sdl {
namespace {

constexpr int IDTRYAGAIN = 10, IDCONTINUE = 11;
constexpr int Margin = 12, IconSize = 32, IconGap = 12, ButtonHeight = 23, ButtonGap = 6,
              MinButtonWidth = 75, TextPixels = 12;

BoxButton Button(int answer, const char* sjisLabel, char key) {
    return BoxButton{answer, SjisToUtf8(sjisLabel), key};
}

struct Layout {
    SDL_Rect icon{}, text{};
    std::vector<SDL_Rect> buttons;
    int width = 0, height = 0;
};

std::string CleanText(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

Layout LayOut(Canvas& canvas, const std::string& text, bool hasIcon,
              const std::vector<BoxButton>& buttons, int screenWidth, const TextStyle& style) {
    Layout l;
    int textLeft = Margin + (hasIcon ? IconSize + IconGap : 0);
    int maxText = std::clamp(screenWidth * 5 / 8 - textLeft - Margin, 160, 800);
    SIZE t = canvas.MeasureText(text, style, maxText);
    int content = std::max<int>(hasIcon ? IconSize : 0, int(t.cy));
    int buttonWidth = MinButtonWidth;
    for (const BoxButton& b : buttons)
        buttonWidth = std::max<int>(buttonWidth, int(canvas.MeasureText(b.label, style).cx) + 16);
    int n = int(buttons.size());
    int row = n * buttonWidth + (n - 1) * ButtonGap;
    l.width = std::max({textLeft + int(t.cx) + Margin, row + 2 * Margin, 160});
    l.height = Margin + content + 16 + ButtonHeight + Margin;
    l.icon = SDL_Rect{Margin, Margin + (content - IconSize) / 2, IconSize, IconSize};
    l.text = SDL_Rect{textLeft, Margin + (content - int(t.cy)) / 2, int(t.cx) + 1, int(t.cy) + 1};
    int x = (l.width - row) / 2, y = Margin + content + 16;
    for (int i = 0; i < n; ++i) l.buttons.push_back(SDL_Rect{x + i * (buttonWidth + ButtonGap), y, buttonWidth, ButtonHeight});
    return l;
}

void CentredMark(Canvas& canvas, const SDL_Rect& r, const char* mark, Colour c, int dy) {
    TextStyle bold{"IPAPGothic", 22, true};
    canvas.DrawText(mark, bold, SDL_Rect{r.x, r.y + dy, r.w, r.h}, Align::Centre, c, true);
}

void DrawIcon(Canvas& canvas, const SDL_Rect& r, UINT icon) {
    constexpr Colour Black{0, 0, 0}, White{1, 1, 1}, Blue{0.1, 0.3, 0.85};
    double cx = r.x + r.w / 2.0, cy = r.y + r.h / 2.0, radius = r.w / 2.0 - 1;
    if (icon == MB_ICONEXCLAMATION) {
        canvas.Polygon({{cx, r.y + 1.0}, {r.x + r.w - 1.0, r.y + r.h - 2.0}, {r.x + 1.0, r.y + r.h - 2.0}},
                       Colour{1, 0.85, 0}, Black);
        CentredMark(canvas, r, "!", Black, 3);
        return;
    }
    bool hand = icon == MB_ICONHAND;
    Colour face = hand ? Colour{0.85, 0.1, 0.1} : icon == MB_ICONQUESTION ? White : Blue;
    canvas.Circle(Point{cx, cy}, radius, face, &Black);
    if (hand)
        canvas.Lines({{{cx - 7, cy - 7}, {cx + 7, cy + 7}}, {{cx + 7, cy - 7}, {cx - 7, cy + 7}}}, 3.5, White);
    else if (icon == MB_ICONQUESTION)
        CentredMark(canvas, r, "?", Blue, 0);
    else
        CentredMark(canvas, r, "i", White, 0);
}

struct Box {
    explicit Box(const BoxRequest& r) : request(r), buttons(ButtonsFor(r.type)), text(CleanText(r.text)) {}

    const BoxRequest& request;
    std::vector<BoxButton> buttons;
    std::string text;
    TextStyle style{"IPAPGothic", TextPixels};
    std::unique_ptr<Canvas> canvas = NewCanvas();
    Layout layout;
    SDL_Window* window = nullptr;
    int focus = 0, pressed = -1, answer = 0;
    bool pressedInside = false;

    UINT Icon() const {
        UINT icon = request.type & MB_ICONMASK;
        return icon == MB_ICONHAND || icon == MB_ICONQUESTION || icon == MB_ICONEXCLAMATION ||
                       icon == MB_ICONASTERISK
                   ? icon
                   : 0;
    }

    void Paint() {
        if (!canvas->Resize(layout.width, layout.height)) return;
        canvas->Fill(SDL_Rect{0, 0, layout.width, layout.height}, look::Face);
        if (UINT icon = Icon()) DrawIcon(*canvas, layout.icon, icon);
        canvas->DrawText(text, style, layout.text, Align::Left, look::Text, false);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            ButtonLook state{int(i) == pressed && pressedInside, int(i) == focus, int(i) == focus};
            DrawPushButton(*canvas, layout.buttons[i], buttons[i].label, style, state);
        }
        canvas->ShowIn(window);
    }

    int ButtonAt(int x, int y) const {
        for (std::size_t i = 0; i < layout.buttons.size(); ++i)
            if (Contains(layout.buttons[i], x, y)) return int(i);
        return -1;
    }

    void Key(const SDL_KeyboardEvent& k) {
        int n = int(buttons.size());
        SDL_Keycode sym = k.keysym.sym;
        bool shift = (k.keysym.mod & KMOD_SHIFT) != 0;
        if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER || sym == SDLK_SPACE) {
            answer = buttons[focus].answer;
        } else if (sym == SDLK_ESCAPE || (sym == SDLK_F4 && (k.keysym.mod & KMOD_ALT))) {
            answer = EscapeAnswerFor(request.type);
        } else if (sym == SDLK_TAB || sym == SDLK_RIGHT || sym == SDLK_DOWN || sym == SDLK_LEFT ||
                   sym == SDLK_UP) {
            bool back = sym == SDLK_LEFT || sym == SDLK_UP || (sym == SDLK_TAB && shift);
            focus = (focus + (back ? n - 1 : 1)) % n;
            Paint();
        } else if (sym >= SDLK_a && sym <= SDLK_z) {
            char letter = char(std::toupper(int(sym)));
            for (const BoxButton& b : buttons)
                if (b.key == letter) answer = b.answer;
        }
    }

    void Pointer(const SDL_Event& e) {
        if (e.type == SDL_MOUSEBUTTONDOWN && e.button.button == SDL_BUTTON_LEFT) {
            pressed = ButtonAt(e.button.x, e.button.y);
            pressedInside = pressed >= 0;
            if (pressed >= 0) focus = pressed;
            Paint();
        } else if (e.type == SDL_MOUSEMOTION && pressed >= 0) {
            bool inside = Contains(layout.buttons[pressed], e.motion.x, e.motion.y);
            if (inside != pressedInside) {
                pressedInside = inside;
                Paint();
            }
        } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT &&
                   pressed >= 0) {
            if (Contains(layout.buttons[pressed], e.button.x, e.button.y))
                answer = buttons[pressed].answer;
            pressed = -1;
            pressedInside = false;
            Paint();
        }
    }

    // True when the event was the box's.
    bool Handle(const SDL_Event& e) {
        Uint32 id = SDL_GetWindowID(window);
        switch (e.type) {
        case SDL_KEYDOWN:
            // The box is modal: every key of the program is the box's.
            Key(e.key);
            return true;
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_TEXTEDITING:
            return true;
        case SDL_MOUSEMOTION:
            // The program's other windows take no pointer input meanwhile.
            if (e.motion.windowID == id) Pointer(e);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.windowID == id) Pointer(e);
            return true;
        case SDL_MOUSEWHEEL:
            return true;
        case SDL_WINDOWEVENT:
            if (e.window.windowID != id) return false;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) answer = EscapeAnswerFor(request.type);
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) Paint();
            return true;
        default:
            return false;
        }
    }
};

SDL_Rect ScreenOf(SDL_Window* owner) {
    int display = owner ? SDL_GetWindowDisplayIndex(owner) : 0;
    SDL_Rect r{0, 0, 1024, 768};
    SDL_GetDisplayBounds(display < 0 ? 0 : display, &r);
    return r;
}

}  // namespace

std::vector<BoxButton> ButtonsFor(UINT type) {
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {Button(IDOK, "OK", 0), Button(IDCANCEL, "キャンセル", 0)};
    case 2:
        return {Button(IDABORT, "中止(A)", 'A'), Button(IDRETRY, "再試行(R)", 'R'),
                Button(IDIGNORE, "無視(I)", 'I')};
    case MB_YESNOCANCEL:
        return {Button(IDYES, "はい(Y)", 'Y'), Button(IDNO, "いいえ(N)", 'N'),
                Button(IDCANCEL, "キャンセル", 0)};
    case MB_YESNO: return {Button(IDYES, "はい(Y)", 'Y'), Button(IDNO, "いいえ(N)", 'N')};
    case 5: return {Button(IDRETRY, "再試行(R)", 'R'), Button(IDCANCEL, "キャンセル", 0)};
    case 6:
        return {Button(IDCANCEL, "キャンセル", 0), Button(IDTRYAGAIN, "再実行(T)", 'T'),
                Button(IDCONTINUE, "続行(C)", 'C')};
    default: return {Button(IDOK, "OK", 0)};
    }
}

int DefaultButtonFor(UINT type, int count) {
    int wanted = int((type >> 8) & 0xF);  // MB_DEFBUTTON1..4 are 0x000, 0x100, 0x200, 0x300
    return count <= 0 ? 0 : std::min(wanted, count - 1);
}

int EscapeAnswerFor(UINT type) {
    std::vector<BoxButton> buttons = ButtonsFor(type);
    for (const BoxButton& b : buttons)
        if (b.answer == IDCANCEL) return IDCANCEL;
    return buttons.back().answer;
}

int RunMessageBox(const BoxRequest& request, const std::function<void(const SDL_Event&)>& others,
                  const std::function<bool()>& stop) {
    Box box(request);
    box.focus = DefaultButtonFor(request.type, int(box.buttons.size()));
    // Without a canvas (the module "pango" is missing: stderr says so) the
    // box cannot be shown; it is answered as if closed.
    if (!box.canvas || !box.canvas->Resize(1, 1)) return EscapeAnswerFor(request.type);
    SDL_Rect screen = ScreenOf(request.owner);
    box.layout = LayOut(*box.canvas, box.text, box.Icon() != 0, box.buttons, screen.w, box.style);
    box.window = SDL_CreateWindow(request.caption.c_str(),
                                  screen.x + (screen.w - box.layout.width) / 2,
                                  screen.y + (screen.h - box.layout.height) / 2, box.layout.width,
                                  box.layout.height, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALWAYS_ON_TOP);
    if (!box.window) return EscapeAnswerFor(request.type);
    if (request.icon) SDL_SetWindowIcon(box.window, request.icon);
    if (request.owner && !(SDL_GetWindowFlags(request.owner) & SDL_WINDOW_MINIMIZED))
        SDL_SetWindowModalFor(box.window, request.owner);
    // By id: the window may be destroyed while the box is up.
    SDL_Window* focused = SDL_GetKeyboardFocus();
    Uint32 previousFocus = focused ? SDL_GetWindowID(focused) : 0;
    SDL_ShowWindow(box.window);
    FixSize(box.window);
    SDL_RaiseWindow(box.window);
    SDL_SetWindowInputFocus(box.window);
    box.Paint();
    while (box.answer == 0) {
        if (stop()) {
            box.answer = EscapeAnswerFor(request.type);
            break;
        }
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, sound::WaitSliceMs())) continue;
        if (!box.Handle(e)) others(e);
    }
    SDL_DestroyWindow(box.window);
    if (SDL_Window* back = previousFocus ? SDL_GetWindowFromID(previousFocus) : nullptr) {
        SDL_RaiseWindow(back);
        SDL_SetWindowInputFocus(back);
    }
    return box.answer;
}

}  // namespace pf::sdl
