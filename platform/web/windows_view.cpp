// The program's windows over the page.
#include "platform/web/windows_view.h"

#include "platform/core/window/input.h"
#include "platform/core/window/window_table.h"
#include "platform/dialog.h"
#include "platform/run.h"
#include "platform/system.h"
#include "platform/web/bridge.h"

namespace pf::web {
namespace {

using picture::PointerAction;

// The pointer's messages as the pictures take them; false for the others.
bool ActionOf(UINT message, PointerAction& action) {
    switch (message) {
    case WM_MOUSEMOVE: action = PointerAction::Move; return true;
    case WM_LBUTTONDOWN: action = PointerAction::Press; return true;
    case WM_LBUTTONUP: action = PointerAction::Release; return true;
    default: return false;
    }
}

void ShowPicture(int id, const std::string& caption, int x, int y, picture::Canvas* canvas,
                 bool modal) {
    int pitch = 0;
    const std::uint32_t* pixels = canvas ? canvas->Pixels(pitch) : nullptr;
    if (!pixels) return;
    web_show_window(id, caption.c_str(), x, y, pixels, canvas->Width(), canvas->Height(), modal);
}

}  // namespace

void WindowsView::Show(Dialog& d) {
    const DialogTemplate* t = GetDialogTemplate(d.picture.Dialog());
    POINT origin{0, 0};
    ClientToScreen(d.picture.Dialog(), &origin);
    const bool centred = !t || (t->style & DS_CENTER);
    ShowPicture(d.id, d.picture.Title(), centred ? -1 : int(origin.x), centred ? -1 : int(origin.y),
                d.picture.Paint(), false);
}

void WindowsView::ShowBox() {
    if (box_) ShowPicture(boxId_, boxCaption_, -1, -1, box_->Paint(), true);
}

void WindowsView::Shown(HWND hwnd, int cmd) {
    Changed(hwnd);
    if (!IsDialogWindow(hwnd)) return;
    if (cmd == SW_HIDE) {
        Destroyed(hwnd);
        return;
    }
    auto& d = dialogs_[hwnd];
    if (!d) d = std::make_unique<Dialog>(Dialog{nextId_++, picture::DialogPicture(hwnd)});
    Show(*d);
}

void WindowsView::Destroyed(HWND hwnd) {
    auto it = dialogs_.find(hwnd);
    if (it == dialogs_.end()) return;
    web_close_window(it->second->id);
    dialogs_.erase(it);
}

void WindowsView::Changed(HWND hwnd) {
    HWND top = TopLevelOf(hwnd);
    if (top == MainWindowOfApp() && top) {
        char title[256] = {};
        GetWindowText(top, title, int(sizeof title));
        web_set_title(SjisToUtf8(title).c_str());
    }
    if (auto it = dialogs_.find(top); it != dialogs_.end()) {
        it->second->picture.Layout();
        Show(*it->second);
    }
}

void WindowsView::Refresh() {
    for (auto& [hwnd, d] : dialogs_) Show(*d);
}

void WindowsView::CloseAll() {
    for (auto& [hwnd, d] : dialogs_) web_close_window(d->id);
    dialogs_.clear();
}

bool WindowsView::Key(int vk, bool down, bool shift, bool alt) {
    if (!box_) return false;
    if (down && box_->Key(vk, shift, alt)) ShowBox();
    return true;
}

void WindowsView::Pointer(int id, UINT message, int x, int y) {
    PointerAction action;
    if (!ActionOf(message, action)) return;
    if (box_) {
        // The program's other windows take no pointer input meanwhile.
        if (id == boxId_ && box_->Pointer(action, x, y)) ShowBox();
        return;
    }
    for (auto& [hwnd, d] : dialogs_)
        if (d->id == id && d->picture.Pointer(action, x, y)) Show(*d);
}

void WindowsView::CloseBox(int id) {
    if (box_) {
        if (id == boxId_) box_->Close();
        return;
    }
    for (auto& [hwnd, d] : dialogs_)
        if (d->id == id) PressCloseBox(hwnd);
}

int WindowsView::RunMessageBox(HWND owner, const std::string& text, const std::string& caption,
                               UINT type, const std::function<void()>& take,
                               const std::function<void()>& wait) {
    picture::MessageBoxPicture box(text, type, picture::NewCanvas(), 640);
    // Without a canvas the box cannot be shown; it is answered as if closed.
    if (!box.Ready() || box_) return picture::EscapeAnswerFor(type);
    box_ = &box;
    boxId_ = nextId_++;
    boxCaption_ = caption;
    ShowBox();
    // The box's loop also dispatches what is posted meanwhile (the music's
    // end, a game's own messages); it ends without an answer when the
    // program quits or the owner goes.
    HWND watched = ModalOwner(owner);
    while (box.Answer() == 0) {
        if (!ModalLoopPass(watched)) {
            box.Close();
            break;
        }
        take();
        if (box.Answer() == 0) wait();
    }
    web_close_window(boxId_);
    box_ = nullptr;
    return box.Answer();
}

}  // namespace pf::web
