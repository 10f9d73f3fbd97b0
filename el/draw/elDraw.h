/// @file
/// The elDraw display library.
#pragma once
#include "el/draw/blit.h"
#include "el/draw/display.h"
#include "el/draw/display_input.h"
#include "el/draw/fade_level.h"
#include "el/draw/objects.h"
#include "el/draw/present.h"
#include "el/draw/raster.h"
#include "el/draw/screen_effects.h"
#include "el/draw/shapes.h"
#include "el/draw/soft_blit.h"
#include "el/draw/text.h"
#include "el/draw/transform_blit.h"
