// One modeless dialog at a time, fed by the main loop, and its control operations.
#pragma once
#include "platform/types.h"

extern HWND Dialog;
extern int DialogOpen;
extern int DialogImeState;

INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

namespace elSystem {
int OpenDialog(int resource);
void FinishDialog();
LRESULT SetItemText(int id, const char* text);
LRESULT GetItemText(int id, char* buffer);
LRESULT SetControlText(int id, const char* text);
LRESULT GetControlText(int id, char* buffer);
LRESULT SetCheck(int id, int state);
LRESULT GetCheck(int id);
LRESULT CheckRadio(int firstId, int lastId, int id);
LRESULT GetRadio(int id);
LRESULT ComboAdd(int id, const char* text);
LRESULT ComboDelete(int id, int index);
LRESULT ComboClear(int id);
LRESULT ComboGetSelected(int id, char* buffer);
LRESULT ListAdd(int id, const char* text);
LRESULT ListDelete(int id, int index);
LRESULT ListClear(int id);
LRESULT ListGetText(int id, int index, char* buffer);
LRESULT ListCount(int id);
}  // namespace elSystem
