// The program's windows over the page.
#include "platform/web/windows_view.h"

#include "platform/core/window/input.h"
#include "platform/run.h"
#include "platform/web/bridge.h"

namespace pf::web {

void WindowsView::Shown(HWND hwnd, int cmd) { Changed(hwnd); }

void WindowsView::Destroyed(HWND hwnd) {}

void WindowsView::Changed(HWND hwnd) {
    if (hwnd != MainWindowOfApp()) return;
    char title[256] = {};
    GetWindowText(hwnd, title, int(sizeof title));
    web_set_title(SjisToUtf8(title).c_str());
}

void WindowsView::Refresh() {}
void WindowsView::CloseAll() {}
bool WindowsView::Key(UINT message, int vk) { return false; }
void WindowsView::Pointer(int id, UINT message, int x, int y) {}
void WindowsView::CloseBox(int id) {}

int WindowsView::RunMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type,
                               const std::function<void()>& take) {
    return IDOK;
}

}  // namespace pf::web
