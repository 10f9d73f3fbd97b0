/// @file
/// The el library, everything a program on it calls: elSystem (clock, waits,
/// random numbers, message boxes, paths and small files, the joystick), the
/// elInput helpers, elDraw (display, objects, blits, presentation, effects,
/// software blitters, text and shapes), elSound (sound objects, MIDI music),
/// the fade level and the two sprite fonts with the keyboard banner, the
/// program runtime (the start, the window procedure, the main loop with its
/// per-frame scene call, the modeless dialog, the shutdown), and the platform
/// interface they are written against (Win32-shaped names, and pf::RunProgram,
/// the process entry that calls WinMain). The groups include one way only:
/// system < sound < draw < fonts < app.
///
/// Conventions of the whole library: every text it takes or gives is
/// Shift-JIS; a failing operation shows the error report (elSystem::Error:
/// its own name, " : " and a Japanese message) and returns its 0; object and
/// sound numbers are indices into the library's tables; rectangles are
/// (left, top, right, bottom) with right and bottom exclusive; time is the
/// millisecond tick count.

/// @namespace elSystem
/// Time, waits and random numbers, message boxes and the error report, the
/// program's folder and small files, the joystick, the program's start and
/// main loop, Shift-JIS literals.
/// @namespace elInput
/// Key edges, capture mode, the cursor and the exit switches.
/// @namespace elDraw
/// The display, the object table, blits, presentation and transitions,
/// raster effects, software blitters, screen effects, text and shapes.
/// @namespace elSound
/// The sound device, sound objects and their controls, WAVE loading, MIDI.
/// @namespace pf
/// The platform: the process entry pf::RunProgram, the text conversions at
/// its edges, and the classes behind the Win32-shaped names (which the
/// global namespace takes in with using-declarations).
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
