// The system's own windows: controls in the classic raised and sunken style,
// message boxes and dialogs.
#include "platform/core/window/pictures.h"

#include <strings.h>

#include <algorithm>
#include <cctype>

#include "platform/core/draw/faces.h"
#include "platform/core/draw/pango_module.h"
#include "platform/core/system/backend.h"
#include "platform/core/window/input.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/run.h"
#include "platform/system.h"

namespace pf::picture {
namespace {

Box Inset(const Box& r, int by) { return Box{r.x + by, r.y + by, r.w - 2 * by, r.h - 2 * by}; }

}  // namespace

bool Contains(const Box& r, int x, int y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

const char* FamilyForFace(const char* sjisFace) {
    const char* family = draw::FamilyForFace(sjisFace);
    return family ? family : "IPAPGothic";
}

int PixelsForPoints(int points) { return points > 0 ? (points * 96 + 36) / 72 : 12; }

std::unique_ptr<Canvas> NewCanvas() { return CurrentBackend().NewPictureCanvas(); }

void Edge(Canvas& canvas, const Box& r, Colour topLeft, Colour bottomRight) {
    if (r.w <= 0 || r.h <= 0) return;
    canvas.Fill(Box{r.x, r.y, r.w, 1}, topLeft);
    canvas.Fill(Box{r.x, r.y, 1, r.h}, topLeft);
    canvas.Fill(Box{r.x, r.y + r.h - 1, r.w, 1}, bottomRight);
    canvas.Fill(Box{r.x + r.w - 1, r.y, 1, r.h}, bottomRight);
}

// ---- Controls ----

void DrawPushButton(Canvas& canvas, const Box& r, const std::string& label, const TextStyle& style,
                    ButtonLook state) {
    canvas.Fill(r, look::Face);
    Box body = r;
    if (state.isDefault || state.pressed) {
        Outline(canvas, body, look::Dark);
        body = Inset(body, 1);
    }
    if (state.pressed) {
        Outline(canvas, body, look::Shadow);
    } else {
        Edge(canvas, body, look::Light, look::Dark);
        Edge(canvas, Inset(body, 1), look::Face, look::Shadow);
    }
    int shift = state.pressed ? 1 : 0;
    Box text{body.x + 2 + shift, body.y + 2 + shift, body.w - 4, body.h - 4};
    canvas.DrawText(label, style, text, Align::Centre, look::Text, true);
    if (state.focused) canvas.DottedOutline(Inset(body, 3), look::Dark);
}

void DrawCheckButton(Canvas& canvas, const Box& r, const std::string& label, const TextStyle& style,
                     bool checked, bool radio) {
    canvas.Fill(r, look::Face);
    int box = 13;
    Box mark{r.x, r.y + (r.h - box) / 2, box, box};
    if (radio) {
        Point centre{mark.x + box / 2.0, mark.y + box / 2.0};
        canvas.Circle(centre, box / 2.0 - 1, look::Field, &look::Shadow);
        if (checked) canvas.Circle(centre, 2.5, look::Dark, nullptr);
    } else {
        canvas.Fill(mark, look::Field);
        Edge(canvas, mark, look::Shadow, look::Light);
        Edge(canvas, Inset(mark, 1), look::Dark, look::Face);
        if (checked)
            canvas.Lines({{{mark.x + 3.0, mark.y + 6.5},
                           {mark.x + 5.5, mark.y + 9.0},
                           {mark.x + 10.0, mark.y + 3.5}}},
                         2, look::Dark);
    }
    Box text{r.x + box + 4, r.y, r.w - box - 4, r.h};
    canvas.DrawText(label, style, text, Align::Left, look::Text, true);
}

void DrawField(Canvas& canvas, const Box& r, const std::string& text, const TextStyle& style) {
    canvas.Fill(r, look::Field);
    Edge(canvas, r, look::Shadow, look::Light);
    Edge(canvas, Inset(r, 1), look::Dark, look::Face);
    Box inner = Inset(r, 3);
    canvas.DrawText(text, style, inner, Align::Left, look::Text, inner.h < 2 * style.pixels);
}

// ---- Message boxes ----

namespace {

constexpr int IDTRYAGAIN = 10, IDCONTINUE = 11;
constexpr int Margin = 12, IconSize = 32, IconGap = 12, ButtonHeight = 23, ButtonGap = 6,
              MinButtonWidth = 75, TextPixels = 12;
constexpr int VK_F4 = 0x73;

BoxButton Button(int answer, const char* sjisLabel, char key) {
    return BoxButton{answer, SjisToUtf8(sjisLabel), key};
}

std::string CleanText(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '\r') out += c;
    while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
    return out;
}

void CentredMark(Canvas& canvas, const Box& r, const char* mark, Colour c, int dy) {
    TextStyle bold{"IPAPGothic", 22, true};
    canvas.DrawText(mark, bold, Box{r.x, r.y + dy, r.w, r.h}, Align::Centre, c, true);
}

void DrawIcon(Canvas& canvas, const Box& r, UINT icon) {
    constexpr Colour Black{0, 0, 0}, White{1, 1, 1}, Blue{0.1, 0.3, 0.85};
    double cx = r.x + r.w / 2.0, cy = r.y + r.h / 2.0, radius = r.w / 2.0 - 1;
    if (icon == MB_ICONEXCLAMATION) {
        canvas.Polygon(
            {{cx, r.y + 1.0}, {r.x + r.w - 1.0, r.y + r.h - 2.0}, {r.x + 1.0, r.y + r.h - 2.0}},
            Colour{1, 0.85, 0}, Black);
        CentredMark(canvas, r, "!", Black, 3);
        return;
    }
    bool hand = icon == MB_ICONHAND;
    Colour face = hand ? Colour{0.85, 0.1, 0.1} : icon == MB_ICONQUESTION ? White : Blue;
    canvas.Circle(Point{cx, cy}, radius, face, &Black);
    if (hand)
        canvas.Lines({{{cx - 7, cy - 7}, {cx + 7, cy + 7}}, {{cx + 7, cy - 7}, {cx - 7, cy + 7}}},
                     3.5, White);
    else if (icon == MB_ICONQUESTION) CentredMark(canvas, r, "?", Blue, 0);
    else CentredMark(canvas, r, "i", White, 0);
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

MessageBoxPicture::MessageBoxPicture(const std::string& utf8Text, UINT type,
                                     std::unique_ptr<Canvas> canvas, int screenWidth)
    : type_(type), buttons_(ButtonsFor(type)),
      text_(CleanText(utf8Text)), style_{"IPAPGothic", TextPixels}, canvas_(std::move(canvas)) {
    focus_ = DefaultButtonFor(type, int(buttons_.size()));
    // Without a canvas (no engine: stderr says why) the box cannot be shown.
    if (!canvas_ || !canvas_->Resize(1, 1)) return;
    const bool hasIcon = Icon() != 0;
    int textLeft = Margin + (hasIcon ? IconSize + IconGap : 0);
    int maxText = std::clamp(screenWidth * 5 / 8 - textLeft - Margin, 160, 800);
    SIZE t = canvas_->MeasureText(text_, style_, maxText);
    int content = std::max<int>(hasIcon ? IconSize : 0, int(t.cy));
    int buttonWidth = MinButtonWidth;
    for (const BoxButton& b : buttons_)
        buttonWidth =
            std::max<int>(buttonWidth, int(canvas_->MeasureText(b.label, style_, 0).cx) + 16);
    int n = int(buttons_.size());
    int row = n * buttonWidth + (n - 1) * ButtonGap;
    width_ = std::max({textLeft + int(t.cx) + Margin, row + 2 * Margin, 160});
    height_ = Margin + content + 16 + ButtonHeight + Margin;
    icon_ = Box{Margin, Margin + (content - IconSize) / 2, IconSize, IconSize};
    textBox_ = Box{textLeft, Margin + (content - int(t.cy)) / 2, int(t.cx) + 1, int(t.cy) + 1};
    int x = (width_ - row) / 2, y = Margin + content + 16;
    for (int i = 0; i < n; ++i)
        buttonBoxs_.push_back(Box{x + i * (buttonWidth + ButtonGap), y, buttonWidth, ButtonHeight});
    ready_ = canvas_->Resize(width_, height_);
}

UINT MessageBoxPicture::Icon() const {
    UINT icon = type_ & MB_ICONMASK;
    return icon == MB_ICONHAND || icon == MB_ICONQUESTION || icon == MB_ICONEXCLAMATION ||
                   icon == MB_ICONASTERISK
               ? icon
               : 0;
}

Canvas* MessageBoxPicture::Paint() {
    if (!ready_) return nullptr;
    Canvas& canvas = *canvas_;
    canvas.Fill(Box{0, 0, width_, height_}, look::Face);
    if (UINT icon = Icon()) DrawIcon(canvas, icon_, icon);
    canvas.DrawText(text_, style_, textBox_, Align::Left, look::Text, false);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        ButtonLook state{int(i) == pressed_ && pressedInside_, int(i) == focus_, int(i) == focus_};
        DrawPushButton(canvas, buttonBoxs_[i], buttons_[i].label, style_, state);
    }
    return &canvas;
}

int MessageBoxPicture::ButtonAt(int x, int y) const {
    for (std::size_t i = 0; i < buttonBoxs_.size(); ++i)
        if (Contains(buttonBoxs_[i], x, y)) return int(i);
    return -1;
}

bool MessageBoxPicture::Key(int vk, bool shift, bool alt) {
    int n = int(buttons_.size());
    if (vk == VK_RETURN || vk == VK_SPACE) {
        answer_ = buttons_[focus_].answer;
    } else if (vk == VK_ESCAPE || (vk == VK_F4 && alt)) {
        answer_ = EscapeAnswerFor(type_);
    } else if (vk == VK_TAB || vk == VK_RIGHT || vk == VK_DOWN || vk == VK_LEFT || vk == VK_UP) {
        bool back = vk == VK_LEFT || vk == VK_UP || (vk == VK_TAB && shift);
        focus_ = (focus_ + (back ? n - 1 : 1)) % n;
        return true;
    } else if (vk >= 'A' && vk <= 'Z') {
        for (const BoxButton& b : buttons_)
            if (b.key == char(vk)) answer_ = b.answer;
    }
    return false;
}

bool MessageBoxPicture::Pointer(PointerAction action, int x, int y) {
    if (action == PointerAction::Press) {
        pressed_ = ButtonAt(x, y);
        pressedInside_ = pressed_ >= 0;
        if (pressed_ >= 0) focus_ = pressed_;
        return true;
    }
    if (pressed_ < 0) return false;
    if (action == PointerAction::Move) {
        bool inside = Contains(buttonBoxs_[pressed_], x, y);
        if (inside == pressedInside_) return false;
        pressedInside_ = inside;
        return true;
    }
    if (Contains(buttonBoxs_[pressed_], x, y)) answer_ = buttons_[pressed_].answer;
    pressed_ = -1;
    pressedInside_ = false;
    return true;
}

// ---- Dialogs ----

namespace {

std::string TextOf(HWND hwnd, const std::string& fallback) {
    if (!IsWindow(hwnd)) return SjisToUtf8(fallback.c_str());
    char text[512] = {};
    GetWindowText(hwnd, text, int(sizeof text));
    return SjisToUtf8(text);
}

bool IsClass(const std::string& name, const char* want) {
    return strcasecmp(name.c_str(), want) == 0;
}

Box BoxOf(const RECT& r) {
    return Box{int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)};
}

bool IsPushButton(const DialogPicture::Control& c) {
    DWORD kind = c.style & 0xF;
    return IsClass(c.className, "BUTTON") && (kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON);
}

}  // namespace

std::string WithoutMnemonics(const std::string& utf8) {
    std::string out;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        if (utf8[i] == '&' && i + 1 < utf8.size()) ++i;
        else if (utf8[i] == '&') continue;
        out += utf8[i];
    }
    return out;
}

DialogPicture::DialogPicture(HWND dialog) : dialog_(dialog) { Layout(); }

std::string DialogPicture::Title() const { return TextOf(dialog_, ""); }

void DialogPicture::Layout() {
    const DialogTemplate* t = GetDialogTemplate(dialog_);
    int points = t && (t->style & DS_SETFONT) ? t->pointSize : 9;
    style_ = TextStyle{FamilyForFace(t && (t->style & DS_SETFONT) ? t->faceName : nullptr),
                       PixelsForPoints(points)};
    RECT client{};
    GetClientRect(dialog_, &client);
    if ((client.right <= 0 || client.bottom <= 0) && t) {
        client = RECT{0, 0, t->cx, t->cy};
        MapDialogRect(dialog_, &client);
    }
    client_ = SIZE{std::max<LONG>(client.right, 1), std::max<LONG>(client.bottom, 1)};
    controls_.clear();
    // Controls are made in template order; an item of a class the core does not
    // know has no window.
    std::vector<HWND> children = ChildWindows(dialog_);
    std::size_t next = 0;
    for (int i = 0; t && i < t->itemCount; ++i) {
        const DialogItem& item = t->items[i];
        RECT r{item.x, item.y, item.x + item.cx, item.y + item.cy};
        MapDialogRect(dialog_, &r);
        Control c;
        c.className = item.className ? item.className : "";
        if (next < children.size() && GetDlgCtrlID(children[next]) == item.id &&
            IsClass(GetClassNameOf(children[next]), c.className.c_str()))
            c.hwnd = children[next++];
        c.text = item.text ? item.text : "";
        c.id = item.id;
        c.style = c.hwnd ? DWORD(GetWindowStyle(c.hwnd)) : item.style;
        c.rect = BoxOf(r);
        controls_.push_back(c);
    }
}

void DialogPicture::PaintControl(const Control& c, bool pressed) {
    if (c.hwnd && !IsWindowVisible(c.hwnd) && IsWindow(c.hwnd)) return;
    std::string text = WithoutMnemonics(TextOf(c.hwnd, c.text));
    DWORD kind = c.style & 0xF;
    if (IsPushButton(c)) {
        ButtonLook state{pressed, kind == BS_DEFPUSHBUTTON, c.hwnd && GetFocus() == c.hwnd};
        DrawPushButton(*canvas_, c.rect, text, style_, state);
    } else if (IsClass(c.className, "BUTTON")) {
        bool checked = c.hwnd && SendMessage(c.hwnd, BM_GETCHECK, 0, 0) == LRESULT(BST_CHECKED);
        bool radio = kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON;
        DrawCheckButton(*canvas_, c.rect, text, style_, checked, radio);
    } else if (IsClass(c.className, "STATIC")) {
        Align align = (c.style & 3) == SS_CENTER  ? Align::Centre
                      : (c.style & 3) == SS_RIGHT ? Align::Right
                                                  : Align::Left;
        canvas_->DrawText(text, style_, c.rect, align, look::Text, false);
    } else {
        DrawField(*canvas_, c.rect, text, style_);
    }
}

Canvas* DialogPicture::Paint() {
    if (!canvas_) canvas_ = NewCanvas();
    if (!canvas_ || !canvas_->Resize(int(client_.cx), int(client_.cy))) return nullptr;
    canvas_->Fill(Box{0, 0, int(client_.cx), int(client_.cy)}, look::Face);
    for (std::size_t i = 0; i < controls_.size(); ++i)
        PaintControl(controls_[i], int(i) == pressed_ && pressedInside_);
    return canvas_.get();
}

int DialogPicture::ControlAt(int x, int y) const {
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (Contains(controls_[i].rect, x, y)) return int(i);
    return -1;
}

bool DialogPicture::Pointer(PointerAction action, int x, int y) {
    if (action == PointerAction::Press) {
        int i = ControlAt(x, y);
        if (i < 0 || !IsClass(controls_[i].className, "BUTTON")) return false;
        pressed_ = i;
        pressedInside_ = true;
        return true;
    }
    if (pressed_ < 0) return false;
    if (action == PointerAction::Move) {
        bool inside = Contains(controls_[pressed_].rect, x, y);
        if (inside == pressedInside_) return false;
        pressedInside_ = inside;
        return true;
    }
    int i = pressed_;
    bool inside = Contains(controls_[i].rect, x, y);
    pressed_ = -1;
    pressedInside_ = false;
    if (inside) ClickControl(dialog_, controls_[i].id);
    return true;
}

}  // namespace pf::picture

namespace pf {

std::unique_ptr<draw::WindowCanvas> Backend::NewPictureCanvas() {
    const PangoModule* module = Pango();
    return module ? module->newCanvas() : nullptr;
}

}  // namespace pf
