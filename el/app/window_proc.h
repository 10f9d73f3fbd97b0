// The main window's procedure: input state, the exit rules, activation, position.
#pragma once
#include "platform/types.h"

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
