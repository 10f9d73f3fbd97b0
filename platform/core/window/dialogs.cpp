// Dialogs made from templates, the dialog manager's keyboard rules, and the controls.
#include <algorithm>
#include <cstring>
#include <strings.h>

#include "platform/core/system/backend.h"
#include "platform/core/window/input.h"
#include "platform/core/window/window_table.h"
#include "platform/resources.h"

namespace pf {
namespace {

constexpr const char* DialogClass = "#32770";

// Compares class names without regard to case, so a template may say "Button" or "BUTTON".
bool Is(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Climbs from hwnd towards the top. The dialog itself counts as inside, but the climb ends at the
// first other window that is not a child, so a separate top-level window is not taken for part of
// the dialog above it.
bool IsInside(HWND hwnd, HWND dialog) {
    for (HWND h = hwnd; h; h = GetParent(h)) {
        if (h == dialog) return true;
        if (!(GetWindowStyle(h) & WS_CHILD)) return false;
    }
    return false;
}

// Tells the parent of a control about an event. The message is sent, not posted, so the parent's
// handler has finished on return and may have destroyed the control.
void Notify(HWND control, UINT code) {
    Window* w = FindWindowData(control);
    if (!w) return;
    SendMessage(w->parent, WM_COMMAND, MAKEWPARAM(w->controlId, int(code)),
                reinterpret_cast<LPARAM>(control));
}

// Does what a click means for the kind of button, held in the low four bits of the style. The
// check state changes before BN_CLICKED goes out, so a handler that asks with BM_GETCHECK sees the
// new state.
void Click(HWND hwnd) {
    Window* w = FindWindowData(hwnd);
    DWORD kind = w->style & 0xF;
    if (kind == BS_AUTOCHECKBOX) w->check = !w->check;
    if (kind == BS_AUTORADIOBUTTON) {
        // All automatic radio buttons under one parent form a single group: each is cleared, this
        // one included, and then this one is checked.
        for (HWND s : ChildWindows(w->parent))
            if (Window* sw = FindWindowData(s); sw && Is(sw->className, "BUTTON") &&
                                                (sw->style & 0xF) == BS_AUTORADIOBUTTON)
                sw->check = 0;
        w->check = 1;
    }
    Notify(hwnd, BN_CLICKED);
}

// A mouse click takes a press and a release on the same button; BM_CLICK goes straight to Click
// and needs neither.
LRESULT ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWindowData(hwnd);
    switch (message) {
    case WM_LBUTTONDOWN:
        // A disabled button is not marked as pressed, so the release that follows does nothing.
        if (w->enabled) w->pressed = true;
        return 0;
    case WM_LBUTTONUP:
        if (w->pressed) {
            // Cleared before Click, because the parent's handler may destroy the button and w must
            // not be touched after that.
            w->pressed = false;
            Click(hwnd);
        }
        return 0;
    case BM_CLICK:
        Click(hwnd);
        return 0;
    case BM_GETCHECK:
        return w->check;
    case BM_SETCHECK:
        w->check = int(wParam);
        // A check set by message redraws the button but sends the parent no BN_CLICKED, so a
        // program can set up its buttons without setting off its own handlers.
        CurrentBackend().WindowChanged(hwnd);
        return 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

LRESULT StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The text is edited at its end only: a character is appended and a backspace takes the last byte.
// Other control characters change nothing but are still consumed here.
LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWindowData(hwnd);
    if (message == WM_CHAR) {
        if (wParam == VK_BACK) {
            if (!w->text.empty()) w->text.pop_back();
        } else if (wParam >= 0x20 && wParam < 0x100) {
            w->text.push_back(char(wParam));
        }
        CurrentBackend().WindowChanged(hwnd);
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

// The list shared by list boxes and combo boxes; the two use different message numbers.
struct ListMessages {
    // Each field holds the number of the message for that operation; ListLike compares incoming
    // messages with them.
    UINT add, remove, reset, count, getSel, setSel, getText, getTextLen;
};
constexpr ListMessages ListBoxMessages{LB_ADDSTRING, LB_DELETESTRING, LB_RESETCONTENT,
                                       LB_GETCOUNT,  LB_GETCURSEL,    LB_SETCURSEL,
                                       LB_GETTEXT,   LB_GETTEXTLEN};
constexpr ListMessages ComboBoxMessages{CB_ADDSTRING, CB_DELETESTRING, CB_RESETCONTENT, CB_GETCOUNT,
                                        CB_GETCURSEL, CB_SETCURSEL,    CB_GETLBTEXT,    0x0149};

// Carries out list messages for both kinds of control. The numbers come from a table at run time,
// so they are compared one by one instead of in a switch. The selection is kept at -1 for none, or
// at the index of an existing item.
LRESULT ListLike(const ListMessages& m, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWindowData(hwnd);
    auto& items = w->items;
    // An index of -1 arrives as a huge unsigned value and so fails this test as well.
    auto valid = [&](WPARAM i) { return i < items.size(); };
    if (message == m.add) {
        // The text is copied into the list, and a null pointer adds an empty item. Items go to the
        // end without sorting, and the new index is returned.
        items.emplace_back(lParam ? reinterpret_cast<const char*>(lParam) : "");
        return LRESULT(items.size() - 1);
    }
    if (message == m.remove) {
        if (!valid(wParam)) return LB_ERR;
        items.erase(items.begin() + std::ptrdiff_t(wParam));
        // Keeps the selection in range: with three items and index 2 selected, a removal leaves
        // two items, so the selection becomes -1.
        if (w->selection >= int(items.size())) w->selection = -1;
        return LRESULT(items.size());
    }
    if (message == m.reset) {
        items.clear();
        w->selection = -1;
        return 0;
    }
    if (message == m.count) return LRESULT(items.size());
    if (message == m.getSel) return w->selection;
    if (message == m.setSel) {
        // An index out of range clears the selection and returns LB_ERR, which is also how a
        // caller deselects with -1. The parent is not notified.
        w->selection = valid(wParam) ? int(wParam) : -1;
        return valid(wParam) ? LRESULT(wParam) : LB_ERR;
    }
    if (message == m.getTextLen) return valid(wParam) ? LRESULT(items[wParam].size()) : LB_ERR;
    if (message == m.getText) {
        char* out = reinterpret_cast<char*>(lParam);
        if (!valid(wParam) || !out) return LB_ERR;
        // The terminator is copied too and no size is passed in, so the caller's buffer must hold
        // the length from getTextLen plus one byte.
        std::memcpy(out, items[wParam].c_str(), items[wParam].size() + 1);
        return LRESULT(items[wParam].size());
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

LRESULT ListBoxProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    return ListLike(ListBoxMessages, h, m, wp, lp);
}
LRESULT ComboBoxProc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    return ListLike(ComboBoxMessages, h, m, wp, lp);
}

// A horizontal unit is a quarter of the base width, a vertical one an eighth of the base height.
// Both edges are scaled, not position and size, so that neighbours meet after rounding: with a
// base width of 6, x 1 and cx 1 give 1 to 3, and an item at x 2 starts at 3.
RECT DialogUnitsToPixels(const Window& d, int x, int y, int cx, int cy) {
    return RECT{x * d.baseUnitX / 4, y * d.baseUnitY / 8, (x + cx) * d.baseUnitX / 4,
                (y + cy) * d.baseUnitY / 8};
}

// Moves the focus to the next or previous tab stop in child order, wrapping at both ends. A dialog
// without tab stops is left alone, which also keeps the modulo from dividing by zero.
void MoveFocus(HWND dialog, bool forward) {
    std::vector<HWND> stops;
    for (HWND c : ChildWindows(dialog))
        if (GetWindowStyle(c) & WS_TABSTOP) stops.push_back(c);
    if (stops.empty()) return;
    Window* d = FindWindowData(dialog);
    auto it = std::find(stops.begin(), stops.end(), d->focus);
    std::size_t i = it == stops.end() ? 0 : std::size_t(it - stops.begin());
    // Going back adds size - 1 instead of subtracting 1, which would wrap the unsigned index: from
    // 0 of 3 stops it gives (0 + 2) % 3 = 2.
    i = forward ? (i + 1) % stops.size() : (i + stops.size() - 1) % stops.size();
    d->focus = stops[i];
    CurrentBackend().WindowChanged(dialog);
}

}  // namespace

// Null means that the class is not one of these controls; CreateDialogParam then leaves the item
// out.
WNDPROC ControlClassProc(const std::string& className) {
    if (Is(className, "BUTTON")) return ButtonProc;
    if (Is(className, "STATIC")) return StaticProc;
    if (Is(className, "EDIT")) return EditProc;
    if (Is(className, "LISTBOX")) return ListBoxProc;
    if (Is(className, "COMBOBOX")) return ComboBoxProc;
    return nullptr;
}

bool IsDialogWindow(HWND hwnd) {
    Window* w = FindWindowData(hwnd);
    return w && w->className == DialogClass;
}

// The program's procedure sees each message first, and a result other than 0 is final. On 0 the
// defaults below apply.
LRESULT DialogWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = FindWindowData(hwnd);
    if (!w) return 0;
    if (w->dialogProc) {
        INT_PTR handled = w->dialogProc(hwnd, message, wParam, lParam);
        if (handled) return handled;
    }
    switch (message) {
    case WM_CLOSE:
        // An unhandled close is the cancel command, as the dialog manager does.
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
        return 0;
    case DM_GETDEFID:
        // The data is looked up again, because the program's procedure ran in between and may have
        // destroyed the window.
        return FindWindowData(hwnd) ? MAKELPARAM(FindWindowData(hwnd)->defaultId, 0x534B) : 0;
    default:
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

HWND CreateDialogParam(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc,
                       LPARAM param) {
    HRSRC res = FindResource(instance, templateName, RT_DIALOG);
    if (!res || SizeofResource(instance, res) < sizeof(DialogTemplate)) return nullptr;
    auto* t = static_cast<const DialogTemplate*>(LockResource(LoadResource(instance, res)));
    if (!t) return nullptr;

    HWND dialog = CreateWindowInternal(DialogClass, DialogWindowProc, t->caption,
                                       t->style & ~WS_VISIBLE & ~WS_CHILD, 0, RECT{}, owner, 0);
    Window* d = FindWindowData(dialog);
    d->dialogProc = proc;
    d->dialogTemplate = t;
    if ((t->style & DS_SETFONT) && t->pointSize > 0) {
        d->baseUnitY = t->pointSize * 96 / 72;  // font height in pixels at 96 dpi
        d->baseUnitX = d->baseUnitY / 2;
    }
    RECT client = DialogUnitsToPixels(*d, t->x, t->y, t->cx, t->cy);
    LONG width = client.right - client.left + d->insets.left + d->insets.right;
    LONG height = client.bottom - client.top + d->insets.top + d->insets.bottom;
    LONG x = client.left, y = client.top;
    if (t->style & DS_CENTER) {
        x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    d->rect = RECT{x, y, x + width, y + height};

    for (int i = 0; i < t->itemCount; ++i) {
        const DialogItem& it = t->items[i];
        WNDPROC cp = ControlClassProc(it.className ? it.className : "");
        if (!cp) continue;
        RECT r = DialogUnitsToPixels(*FindWindowData(dialog), it.x, it.y, it.cx, it.cy);
        HWND c = CreateWindowInternal(it.className, cp, it.text, it.style | WS_CHILD | WS_VISIBLE,
                                      0, r, dialog, it.id);
        FindWindowData(c)->visible = true;
        if (Is(it.className, "BUTTON") && (it.style & 0xF) == BS_DEFPUSHBUTTON)
            FindWindowData(dialog)->defaultId = it.id;
    }
    d = FindWindowData(dialog);
    for (HWND c : d->children)
        if (GetWindowStyle(c) & WS_TABSTOP) {
            d->focus = c;
            break;
        }
    CurrentBackend().WindowCreated(dialog);
    SendMessage(dialog, WM_INITDIALOG, WPARAM(0), param);
    if (IsWindow(dialog) && (t->style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOW);
    return IsWindow(dialog) ? dialog : nullptr;
}

// TRUE means that the message has been dealt with, ordinary messages included, since those are
// translated and dispatched here. A message loop must not dispatch it a second time.
BOOL IsDialogMessage(HWND dialog, MSG* msg) {
    if (!IsDialogWindow(dialog) || !msg || !IsInside(msg->hwnd, dialog)) return FALSE;
    if (msg->message == WM_KEYDOWN) {
        switch (int(msg->wParam)) {
        case VK_RETURN: {
            // Enter stands for the default button, unless a push button has the focus. The plain
            // and default push buttons have the kinds 0 and 1; check boxes and radio buttons lie
            // above, so Enter on one of them still goes to the default.
            HWND focus = FindWindowData(dialog)->focus;
            int id = FindWindowData(dialog)->defaultId;
            if (Window* f = FindWindowData(focus); f && Is(f->className, "BUTTON") &&
                                                   (f->style & 0xF) <= BS_DEFPUSHBUTTON)
                id = f->controlId;
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
            return TRUE;
        }
        case VK_ESCAPE:
            SendMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                        reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
            return TRUE;
        case VK_TAB:
            // GetKeyState is negative while Shift is held, so Tab goes forward and Shift+Tab goes
            // back.
            MoveFocus(dialog, GetKeyState(VK_SHIFT) >= 0);
            return TRUE;
        default:
            break;
        }
    }
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId) {
    if (!IsWindow(dialog)) return FALSE;
    // Ids without a control are passed over. A checkId outside the range clears every button in
    // it.
    for (int id = firstId; id <= lastId; ++id)
        if (HWND c = GetDlgItem(dialog, id)) SendMessage(c, BM_SETCHECK, id == checkId, 0);
    return TRUE;
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
    return SetWindowText(GetDlgItem(dialog, id), text);
}

// Scales like DialogUnitsToPixels, but takes all four values as edges. With a base of 6 by 12, a
// right of 50 becomes 75 and a bottom of 14 becomes 21.
BOOL MapDialogRect(HWND dialog, RECT* rect) {
    Window* d = FindWindowData(dialog);
    if (!d || !rect) return FALSE;
    *rect = RECT{rect->left * d->baseUnitX / 4, rect->top * d->baseUnitY / 8,
                 rect->right * d->baseUnitX / 4, rect->bottom * d->baseUnitY / 8};
    return TRUE;
}

const DialogTemplate* GetDialogTemplate(HWND dialog) {
    Window* d = FindWindowData(dialog);
    return d ? d->dialogTemplate : nullptr;
}

}  // namespace pf
