// The program's top-level windows as the page shows them: the main window is
// the screen (its text the page's title); dialogs and message boxes are
// drawn as on the desktop, in windows of their own over the page.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/window.h"

namespace pf::web {

class WindowsView {
public:
    void Shown(HWND hwnd, int cmd);
    void Destroyed(HWND hwnd);
    void Changed(HWND hwnd);
    // Dialogs are drawn again once the program has handled the input they got.
    void Refresh();
    void CloseAll();

    // Input for the windows: true when a key was theirs (a message box's).
    bool Key(UINT message, int vk);
    void Pointer(int id, UINT message, int x, int y);
    void CloseBox(int id);
    bool Modal() const { return boxOpen_; }

    // A modal message box; takes events through take() until it is answered.
    int RunMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type,
                      const std::function<void()>& take);

private:
    bool boxOpen_ = false;
};

}  // namespace pf::web
