/// @file
/// The elSound library: the sound device and its sound objects, WAVE loading,
/// the playback controls, MIDI music.
#pragma once
#include "el/sound/midi.h"
#include "el/sound/sound.h"
