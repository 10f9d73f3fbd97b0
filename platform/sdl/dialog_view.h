// A dialog of the program as a small window of its own, drawn by the core's picture.
#pragma once
#include <memory>
#include <string>

#include "platform/core/window/pictures.h"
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

    const picture::DialogPicture& Picture() const { return picture_; }

private:
    explicit DialogView(HWND dialog) : picture_(dialog) {}
    void Paint();

    picture::DialogPicture picture_;
    SDL_Window* window_ = nullptr;
};

}  // namespace pf::sdl
