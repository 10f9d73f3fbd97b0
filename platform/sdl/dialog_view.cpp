// Dialog windows: the core's picture of the dialog, its input from SDL.
#include "platform/sdl/dialog_view.h"

#include "platform/dialog.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/deliver.h"
#include "platform/sdl/x11_hints.h"

namespace pf::sdl {

std::unique_ptr<DialogView> DialogView::Open(HWND dialog, SDL_Surface* icon, std::string& error) {
    std::unique_ptr<DialogView> view(new DialogView(dialog));
    const DialogTemplate* t = GetDialogTemplate(dialog);
    bool centred = t && (t->style & DS_CENTER);
    POINT origin{0, 0};
    ClientToScreen(dialog, &origin);
    int x = centred ? int(SDL_WINDOWPOS_CENTERED) : int(origin.x);
    int y = centred ? int(SDL_WINDOWPOS_CENTERED) : int(origin.y);
    SIZE client = view->picture_.Client();
    view->window_ = SDL_CreateWindow(view->picture_.Title().c_str(), x, y, int(client.cx),
                                     int(client.cy), SDL_WINDOW_HIDDEN);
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

void DialogView::Changed() {
    if (!window_) return;
    SDL_SetWindowTitle(window_, picture_.Title().c_str());
    Paint();
}

void DialogView::Paint() {
    if (!window_) return;
    if (picture::Canvas* canvas = picture_.Paint()) ShowPicture(*canvas, window_);
}

void DialogView::Pointer(const SDL_Event& event) {
    using picture::PointerAction;
    bool changed = false;
    if (event.type == SDL_MOUSEMOTION) {
        changed = picture_.Pointer(PointerAction::Move, event.motion.x, event.motion.y);
    } else if ((event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) &&
               event.button.button == SDL_BUTTON_LEFT) {
        bool release = event.type == SDL_MOUSEBUTTONUP;
        changed = picture_.Pointer(release ? PointerAction::Release : PointerAction::Press,
                                   event.button.x, event.button.y);
        // A click on a control has been handed to the core.
        if (release && changed) InputDelivered = true;
    }
    if (changed) Paint();
}

void DialogView::CloseBox() { DeliverCloseBox(picture_.Dialog()); }

}  // namespace pf::sdl
