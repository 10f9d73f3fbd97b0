// The modeless dialog host: opening, finishing, the dialog procedure, the controls.
#include "el/app/dialog_host.h"

#include "el/app/host_state.h"
#include "el/app/quit.h"
#include "el/system/input.h"
#include "platform/dialog.h"


HWND Dialog = nullptr;
int DialogOpen = 0;
int DialogImeState = 0;

INT_PTR CALLBACK DialogProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_COMMAND:
        if (HIWORD(wParam) != 0) return FALSE;
        if (LOWORD(wParam) == 1000) {
            elSystem::FinishDialog();
            elSystem::Quit();
        }
        return TRUE;
    case WM_CLOSE:
        elSystem::FinishDialog();
        return TRUE;
    case WM_NCDESTROY:
        DialogOpen = 0;
        return TRUE;
    default:
        return FALSE;
    }
}

namespace elSystem {

int OpenDialog(int resource) {
    if (DialogOpen == 1) return 0;
    DialogImeState = Input.ImeEnabled;
    EnableIME(1);
    Dialog = CreateDialogParam(Program.Instance, MAKEINTRESOURCE(resource), Program.MainWindow,
                               DialogProc, 0);
    ShowWindow(Dialog, SW_SHOW);
    DialogOpen = 1;
    Host.Active = 0;
    return 1;
}

void FinishDialog() {
    if (DialogImeState == 0) EnableIME(0);
    Host.Active = 1;
}

namespace {
LRESULT Send(int id, UINT message, WPARAM wParam = 0, const void* lParam = nullptr) {
    return SendDlgItemMessage(Dialog, id, message, wParam, reinterpret_cast<LPARAM>(lParam));
}
}  // namespace

LRESULT SetItemText(int id, const char* text) { return Send(id, WM_SETTEXT, 0, text); }

LRESULT GetItemText(int id, char* buffer) {
    LRESULT length = Send(id, WM_GETTEXTLENGTH);
    return Send(id, WM_GETTEXT, WPARAM(length + 1), buffer);
}

LRESULT SetControlText(int id, const char* text) { return SetItemText(id, text); }
LRESULT GetControlText(int id, char* buffer) { return GetItemText(id, buffer); }
LRESULT SetCheck(int id, int state) { return Send(id, BM_SETCHECK, WPARAM(state)); }
LRESULT GetCheck(int id) { return Send(id, BM_GETCHECK); }
LRESULT CheckRadio(int firstId, int lastId, int id) {
    return CheckRadioButton(Dialog, firstId, lastId, id);
}
LRESULT GetRadio(int id) { return GetCheck(id); }
LRESULT ComboAdd(int id, const char* text) { return Send(id, CB_ADDSTRING, 0, text); }
LRESULT ComboDelete(int id, int index) { return Send(id, CB_DELETESTRING, WPARAM(index)); }
LRESULT ComboClear(int id) { return Send(id, CB_RESETCONTENT); }

LRESULT ComboGetSelected(int id, char* buffer) {
    LRESULT index = Send(id, CB_GETCURSEL);
    return Send(id, CB_GETLBTEXT, WPARAM(index), buffer);
}

LRESULT ListAdd(int id, const char* text) { return Send(id, LB_ADDSTRING, 0, text); }
LRESULT ListDelete(int id, int index) { return Send(id, LB_DELETESTRING, WPARAM(index)); }
LRESULT ListClear(int id) { return Send(id, LB_RESETCONTENT); }

LRESULT ListGetText(int id, int index, char* buffer) {
    LRESULT result = Send(id, LB_GETTEXT, WPARAM(index), buffer);
    if (result == LB_ERR && buffer) buffer[0] = '\0';
    return result;
}

LRESULT ListCount(int id) { return Send(id, LB_GETCOUNT); }

}  // namespace elSystem
