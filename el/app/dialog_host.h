/// @file
/// One modeless dialog at a time, fed by the main loop, and its control operations.
#pragma once
#include "platform/types.h"

extern HWND Dialog;         ///< the open dialog's window
extern int DialogOpen;      ///< 1 from the opening until the dialog's window is destroyed
extern int DialogImeState;  ///< the input method editor's state when the dialog opened

/// The procedure of every dialog opened with elSystem::OpenDialog: a command
/// from control 1000 (OK) finishes the dialog and quits the program
/// (elSystem::Quit), a close request finishes it.
INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

namespace elSystem {
/// Opens the dialog of the program's dialog resource number (owned by the
/// main window, the input method editor on) and holds the loop: Host.Active
/// is 0, so frames stop (unless WindowFlags bit 1). 1 when it opened, 0 when
/// a dialog is open already.
int OpenDialog(int resource);
/// Ends the dialog's hold: the editor back as it was, Host.Active 1; the
/// loop destroys the dialog's window at its next message.
void FinishDialog();

/// @name The open dialog's controls
/// By control id; the result is the control's answer to the message sent.
///@{

/// The control's text set.
LRESULT SetItemText(int id, const char* text);
/// The control's text into buffer (which must hold it and its 0); its length.
LRESULT GetItemText(int id, char* buffer);
LRESULT SetControlText(int id, const char* text);  ///< the same as SetItemText
LRESULT GetControlText(int id, char* buffer);      ///< the same as GetItemText
LRESULT SetCheck(int id, int state);  ///< a check box or radio button set (1) or cleared (0)
LRESULT GetCheck(int id);             ///< 1 checked, 0 not
/// Checks the radio button id and clears the others of firstId..lastId.
LRESULT CheckRadio(int firstId, int lastId, int id);
LRESULT GetRadio(int id);                        ///< the same as GetCheck
LRESULT ComboAdd(int id, const char* text);      ///< adds a line to a combo box; its index
LRESULT ComboDelete(int id, int index);          ///< deletes a combo box line
LRESULT ComboClear(int id);                      ///< empties a combo box
LRESULT ComboGetSelected(int id, char* buffer);  ///< the selected line's text into buffer
LRESULT ListAdd(int id, const char* text);       ///< adds a line to a list box; its index
LRESULT ListDelete(int id, int index);           ///< deletes a list box line
LRESULT ListClear(int id);                       ///< empties a list box
/// Line index of a list box into buffer; the empty text (and LB_ERR) for no such line.
LRESULT ListGetText(int id, int index, char* buffer);
LRESULT ListCount(int id);  ///< the lines of a list box
///@}
}  // namespace elSystem
