// The el library, everything a program on it calls: elSystem (clock, waits,
// random numbers, message boxes, paths and small files, the joystick), the
// elInput helpers, elDraw (display, objects, blits, presentation, effects,
// software blitters, text and shapes), elSound (sound objects, MIDI music),
// the fade level and the two sprite fonts with the keyboard banner, the
// program runtime (the start, the window procedure, the main loop with its
// per-frame scene call, the modeless dialog, the shutdown), and the platform
// interface they are written against (Win32-shaped names, and pf::RunProgram,
// the process entry that calls WinMain). The groups include one way only:
// system < sound < draw < fonts < app.
#pragma once
#include "platform/types.h"
#include "platform/ddraw.h"
#include "platform/dialog.h"
#include "platform/dsound.h"
#include "platform/gdi.h"
#include "platform/joystick.h"
#include "platform/mci.h"
#include "platform/messages.h"
#include "platform/playsound.h"
#include "platform/resources.h"
#include "platform/run.h"
#include "platform/system.h"
#include "platform/window.h"

#include "el/system/elSystem.h"
#include "el/sound/elSound.h"
#include "el/draw/elDraw.h"
#include "el/fonts/big_font.h"
#include "el/fonts/keyboard_banner.h"
#include "el/fonts/prop_font.h"
#include "el/app/dialog_host.h"
#include "el/app/host_state.h"
#include "el/app/program.h"
#include "el/app/quit.h"
#include "el/app/window_proc.h"
