// A dialog of the program as a small window of its own, drawn from its template.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/canvas.h"
#include "platform/sdl/view.h"

namespace pf::sdl {

class DialogView : public View {
public:
    static std::unique_ptr<DialogView> Open(HWND dialog, SDL_Surface* icon, std::string& error);
    DialogView(const DialogView&) = delete;
    DialogView& operator=(const DialogView&) = delete;
    ~DialogView() override;

    SDL_Window* Window() const override { return window_; }
    void Redraw() override { Paint(); }
    void Changed() override;
    void Pointer(const SDL_Event& event) override;
    void CloseBox() override;

    struct Control {
        HWND hwnd = nullptr;
        std::string className;
        std::string text;  // Shift-JIS, from the template (the window's text wins)
        int id = 0;
        DWORD style = 0;
        SDL_Rect rect{};
    };
    const std::vector<Control>& Controls() const { return controls_; }

private:
    DialogView() = default;
    void Layout();
    void Paint();
    void PaintControl(const Control& c, bool pressed);
    int ControlAt(int x, int y) const;

    HWND dialog_ = nullptr;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Canvas> canvas_;  // made at the first paint
    TextStyle style_;
    SIZE client_{};
    std::vector<Control> controls_;
    int pressed_ = -1;  // index of the button held down with the mouse
    bool pressedInside_ = false;
};

// The text of a control with its mnemonic marks taken out ("&OK" -> "OK").
std::string WithoutMnemonics(const std::string& utf8);

}  // namespace pf::sdl
