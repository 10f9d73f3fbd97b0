// Dialog windows: the controls of the template, laid out in dialog units.
#include "platform/sdl/dialog_view.h"

#include <strings.h>

#include <algorithm>

#include "platform/dialog.h"
#include "platform/run.h"
#include "platform/sdl/deliver.h"
#include "platform/sdl/widgets.h"
#include "platform/sdl/x11_hints.h"

namespace pf::sdl {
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

SDL_Rect RectOf(const RECT& r) {
    return SDL_Rect{int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)};
}

bool IsPushButton(const DialogView::Control& c) {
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

std::unique_ptr<DialogView> DialogView::Open(HWND dialog, SDL_Surface* icon, std::string& error) {
    std::unique_ptr<DialogView> view(new DialogView);
    view->dialog_ = dialog;
    view->Layout();
    const DialogTemplate* t = GetDialogTemplate(dialog);
    bool centred = t && (t->style & DS_CENTER);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    int x = centred ? int(SDL_WINDOWPOS_CENTERED) : int(origin.x);
    int y = centred ? int(SDL_WINDOWPOS_CENTERED) : int(origin.y);
    view->window_ = SDL_CreateWindow(TextOf(dialog, "").c_str(), x, y, int(view->client_.cx),
                                     int(view->client_.cy), SDL_WINDOW_HIDDEN);
    if (!view->window_) {
        error = std::string("cannot open the dialog window: ") + SDL_GetError();
        return nullptr;
    }
    if (icon) SDL_SetWindowIcon(view->window_, icon);
    SDL_ShowWindow(view->window_);
    FixSize(view->window_);
    SDL_RaiseWindow(view->window_);
    view->Paint();
    return view;
}

DialogView::~DialogView() {
    if (window_) SDL_DestroyWindow(window_);
}

void DialogView::Layout() {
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
        c.rect = RectOf(r);
        controls_.push_back(c);
    }
}

void DialogView::Changed() {
    if (!window_) return;
    SDL_SetWindowTitle(window_, TextOf(dialog_, "").c_str());
    Paint();
}

void DialogView::PaintControl(const Control& c, bool pressed) {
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
        Align align = (c.style & 3) == SS_CENTER ? Align::Centre
                      : (c.style & 3) == SS_RIGHT ? Align::Right
                                                  : Align::Left;
        canvas_->DrawText(text, style_, c.rect, align, look::Text, false);
    } else {
        DrawField(*canvas_, c.rect, text, style_);
    }
}

void DialogView::Paint() {
    if (!window_) return;
    if (!canvas_) canvas_ = NewCanvas();
    if (!canvas_ || !canvas_->Resize(int(client_.cx), int(client_.cy))) return;
    canvas_->Fill(SDL_Rect{0, 0, int(client_.cx), int(client_.cy)}, look::Face);
    for (std::size_t i = 0; i < controls_.size(); ++i)
        PaintControl(controls_[i], int(i) == pressed_ && pressedInside_);
    canvas_->ShowIn(window_);
}

int DialogView::ControlAt(int x, int y) const {
    for (std::size_t i = 0; i < controls_.size(); ++i)
        if (Contains(controls_[i].rect, x, y)) return int(i);
    return -1;
}

void DialogView::Pointer(const SDL_Event& event) {
    if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
        int i = ControlAt(event.button.x, event.button.y);
        if (i < 0 || !IsClass(controls_[i].className, "BUTTON")) return;
        pressed_ = i;
        pressedInside_ = true;
        Paint();
    } else if (event.type == SDL_MOUSEMOTION && pressed_ >= 0) {
        bool inside = Contains(controls_[pressed_].rect, event.motion.x, event.motion.y);
        if (inside != pressedInside_) {
            pressedInside_ = inside;
            Paint();
        }
    } else if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT &&
               pressed_ >= 0) {
        int i = pressed_;
        bool inside = Contains(controls_[i].rect, event.button.x, event.button.y);
        pressed_ = -1;
        pressedInside_ = false;
        Paint();
        if (inside) DeliverClick(dialog_, controls_[i].id);
    }
}

void DialogView::CloseBox() { DeliverCloseBox(dialog_); }

}  // namespace pf::sdl
