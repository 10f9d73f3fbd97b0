/// @file
/// The elSystem library services.
#pragma once
#include "el/system/clock.h"
#include "el/system/input.h"
#include "el/system/joystick.h"
#include "el/system/message_box.h"
#include "el/system/paths.h"
#include "el/system/program_state.h"
#include "el/system/sjis.h"
