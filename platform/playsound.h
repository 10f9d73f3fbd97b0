/// @file
/// The system's simple sound player.
#pragma once
#ifdef _WIN32
#include "platform/sdk.h"
#else
#include "platform/types.h"

/// @name sndPlaySound flags
///@{

/// Wait for the end (SND_SYNC) or not; no default beep; the name is a WAVE image in memory.
constexpr UINT SND_SYNC = 0x0000, SND_ASYNC = 0x0001, SND_NODEFAULT = 0x0002, SND_MEMORY = 0x0004;
///@}

namespace pf {

/// Plays a PCM WAVE file (name, Shift-JIS, as given) or, with SND_MEMORY, the
/// WAVE image that name points at. With SND_SYNC it returns once the sound has
/// played to its end. A sound that cannot be found or read plays the default
/// beep unless SND_NODEFAULT is given. A null name stops the sound playing.
/// FALSE when nothing was played (no sound device, or nothing found with SND_NODEFAULT).
BOOL sndPlaySound(const char* name, UINT flags);

}  // namespace pf

using pf::sndPlaySound;

#endif
