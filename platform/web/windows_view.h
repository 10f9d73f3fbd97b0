// The program's top-level windows as the page shows them: the main window is
// the screen (its text the page's title); dialogs and message boxes are the
// core's pictures, in windows of their own over the page.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/core/window/pictures.h"
#include "platform/window.h"

namespace pf::web {

class WindowsView {
public:
    void Shown(HWND hwnd, int cmd);
    void Destroyed(HWND hwnd);
    void Changed(HWND hwnd);
    // Dialogs are drawn again once the program has handled the input they got
    // (focus and check marks move without a change notice).
    void Refresh();
    void CloseAll();

    // A key for the windows: true when it was theirs (a message box takes them all).
    bool Key(int vk, bool down, bool shift, bool alt);
    // The pointer over window id's picture.
    void Pointer(int id, UINT message, int x, int y);
    void CloseBox(int id);
    bool Modal() const { return box_ != nullptr; }

    // A modal message box: until it is answered the page's events come
    // through take() and wait(); the program's messages are dispatched as
    // under the system's boxes.
    int RunMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type,
                      const std::function<void()>& take, const std::function<void()>& wait);

private:
    struct Dialog {
        int id;
        picture::DialogPicture picture;
    };
    void Show(Dialog& d);
    void ShowBox();

    std::map<HWND, std::unique_ptr<Dialog>> dialogs_;
    picture::MessageBoxPicture* box_ = nullptr;
    int boxId_ = 0;
    std::string boxCaption_;
    int nextId_ = 1;
};

}  // namespace pf::web
