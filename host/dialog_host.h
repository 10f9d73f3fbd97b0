// One modeless dialog at a time, fed by the main loop, and its control operations.
#pragma once
#include "platform/types.h"

// Declares the state and the calls for a single dialog, shared through globals. The control
// functions name a control by id alone and take no dialog handle, so a caller cannot choose
// between dialogs.
extern pf::HWND Dialog;
extern int DialogOpen;
extern int DialogImeState;

pf::INT_PTR DialogProc(pf::HWND dialog, pf::UINT message, pf::WPARAM wParam, pf::LPARAM lParam);

namespace elSystem {
int OpenDialog(int resource);
void FinishDialog();
pf::LRESULT SetItemText(int id, const char* text);
// No buffer size is passed, here or in the other calls that fill a buffer, so the caller cannot
// tell the function how much room there is.
pf::LRESULT GetItemText(int id, char* buffer);
pf::LRESULT SetControlText(int id, const char* text);
pf::LRESULT GetControlText(int id, char* buffer);
pf::LRESULT SetCheck(int id, int state);
pf::LRESULT GetCheck(int id);
pf::LRESULT CheckRadio(int firstId, int lastId, int id);
pf::LRESULT GetRadio(int id);
pf::LRESULT ComboAdd(int id, const char* text);
pf::LRESULT ComboDelete(int id, int index);
pf::LRESULT ComboClear(int id);
pf::LRESULT ComboGetSelected(int id, char* buffer);
pf::LRESULT ListAdd(int id, const char* text);
pf::LRESULT ListDelete(int id, int index);
pf::LRESULT ListClear(int id);
pf::LRESULT ListGetText(int id, int index, char* buffer);
pf::LRESULT ListCount(int id);
}  // namespace elSystem
