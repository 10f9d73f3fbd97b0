// The elSystem library services.
#pragma once
#include "el/system/clock.h"
#include "el/system/joystick.h"
#include "el/system/message_box.h"
#include "el/system/path_rules.h"
#include "el/system/paths.h"
#include "el/system/sjis.h"
#include "el/system/sjis_text.h"
