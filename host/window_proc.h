// The main window's procedure: input state, the exit rules, activation, position.
#pragma once
#include "platform/types.h"

pf::LRESULT WindowProc(pf::HWND window, pf::UINT message, pf::WPARAM wParam, pf::LPARAM lParam);
