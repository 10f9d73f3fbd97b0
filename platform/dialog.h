/// @file
/// Dialogs from templates in the resource store, and their controls.
#pragma once
#ifdef _WIN32
#include "platform/sdk.h"
#else
#include "platform/window.h"

/// A dialog procedure: TRUE when it handled the message.
using DLGPROC = INT_PTR(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);

/// @name Dialog styles
///@{

/// Styles of a dialog template: its font given, a modal frame, centred on the screen.
constexpr DWORD DS_SETFONT = 0x40, DS_MODALFRAME = 0x80, DS_CENTER = 0x0800;
///@}
/// @name Button styles
///@{

/// Styles of a BUTTON control: push buttons (the default one answers Return), check boxes, radio
/// buttons.
constexpr DWORD BS_PUSHBUTTON = 0, BS_DEFPUSHBUTTON = 1, BS_CHECKBOX = 2, BS_AUTOCHECKBOX = 3,
                BS_RADIOBUTTON = 4, BS_AUTORADIOBUTTON = 9;
///@}
/// @name Static styles
///@{

/// Alignment of a STATIC control's text.
constexpr DWORD SS_LEFT = 0, SS_CENTER = 1, SS_RIGHT = 2;
///@}

/// @name Control messages
///@{

/// Messages to buttons (BM_), combo boxes (CB_) and list boxes (LB_), their
/// check states (BST_), a button's click notice (BN_CLICKED), the failure
/// result of combo and list boxes (CB_ERR, LB_ERR) and the dialog's default
/// button query (DM_GETDEFID).
constexpr UINT BM_GETCHECK = 0x00F0, BM_SETCHECK = 0x00F1, BM_CLICK = 0x00F5;
constexpr WPARAM BST_UNCHECKED = 0, BST_CHECKED = 1;
constexpr UINT BN_CLICKED = 0;
constexpr UINT CB_GETLBTEXT = 0x0148, CB_ADDSTRING = 0x0143, CB_DELETESTRING = 0x0144,
               CB_GETCOUNT = 0x0146, CB_GETCURSEL = 0x0147, CB_RESETCONTENT = 0x014B,
               CB_SETCURSEL = 0x014E;
constexpr UINT LB_ADDSTRING = 0x0180, LB_DELETESTRING = 0x0182, LB_RESETCONTENT = 0x0184,
               LB_SETCURSEL = 0x0186, LB_GETCURSEL = 0x0188, LB_GETTEXT = 0x0189,
               LB_GETTEXTLEN = 0x018A, LB_GETCOUNT = 0x018B;
constexpr LRESULT LB_ERR = -1, CB_ERR = -1;
constexpr UINT DM_GETDEFID = 0x0400;
///@}

namespace pf {

/// A modeless dialog made from the dialog template resource templateName, owned by owner, its
/// messages going to proc (WM_INITDIALOG gets param). The dialog, or null.
HWND CreateDialogParam(HINSTANCE instance, const char* templateName, HWND owner, DLGPROC proc,
                       LPARAM param);
/// Hands a message for the dialog or its controls to the dialog (Tab, Return, Escape, clicks); TRUE
/// when it took the message.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
/// Sends a message to the dialog's control id; the control's answer.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
/// Checks one radio button and clears the others of the range.
BOOL CheckRadioButton(HWND dialog, int firstId, int lastId, int checkId);
/// The text of the dialog's control id.
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
/// Dialog units to pixels, from the dialog's font (as MapDialogRect).
BOOL MapDialogRect(HWND dialog, RECT* rect);

/// One control of a dialog template. Positions and sizes are in dialog units.
struct DialogItem {
    const char* className;  ///< "BUTTON", "STATIC", "EDIT", "COMBOBOX", "LISTBOX"
    const char* text;       ///< Shift-JIS
    int id;                 ///< the control's id (-1 for static text)
    DWORD style;            ///< its styles (WS_, BS_, SS_)
    ///@{
    /// Its position and size.
    short x, y, cx, cy;
    ///@}
};

/// A dialog template: what a dialog resource holds.
struct DialogTemplate {
    DWORD style;  ///< the dialog's styles (WS_, DS_)
    ///@{
    /// Its position and size in dialog units.
    short x, y, cx, cy;
    ///@}
    const char* caption;      ///< Shift-JIS
    int pointSize;            ///< with DS_SETFONT
    const char* faceName;     ///< Shift-JIS
    WORD language;            ///< the resource's language id
    int itemCount;            ///< the controls
    const DialogItem* items;  ///< itemCount of them
};
/// The template a dialog was made from (for backends that draw it).
const DialogTemplate* GetDialogTemplate(HWND dialog);

}  // namespace pf

using pf::CreateDialogParam;
using pf::IsDialogMessage;
using pf::SendDlgItemMessage;
using pf::CheckRadioButton;
using pf::SetDlgItemText;
using pf::MapDialogRect;
#endif  // _WIN32
