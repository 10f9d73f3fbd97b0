// Drawing into a window of an X screen-saver host (or the root window).
#pragma once
#include <SDL.h>

#include <string>

#include "platform/core/system/options.h"

namespace pf::sdl {

// A window id as messages show it: 0x hexadecimal, as hosts write it.
std::string WindowIdText(unsigned long xid);

// The window to draw into: --window-id, else XSCREENSAVER_WINDOW from the
// environment, else with --root the root window. 0 when the show gets a window
// of its own.
unsigned long HostWindowId(const Options& options, std::string& error);

// Checks that the window exists and reads its size (through a connection of
// our own, with X errors about it caught).
bool HostWindowSize(unsigned long xid, int& width, int& height, std::string& error);

// Wraps the window for SDL and asks the X server for its exposure and
// structure (size, destruction) events. Input stays with the host.
SDL_Window* OpenHostWindow(unsigned long xid, std::string& error);

// True for the event that tells that the host destroyed the window.
bool IsHostWindowGone(const SDL_Event& event, unsigned long xid);

}  // namespace pf::sdl
