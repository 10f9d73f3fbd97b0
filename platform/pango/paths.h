// Paths set on a Cairo context, cut to the square that Cairo's fixed point
// holds.
#pragma once
// The platform's types come before GLib's, which spells TRUE and FALSE as macros.
#include "platform/core/draw/engine.h"

#include <cairo.h>

namespace pf::pango {

// Coordinates, and their differences, stay well inside Cairo's 24.8 fixed point.
constexpr double MaxCoordinate = 1 << 20;

// The path as the context's current path: figures and segments of straight
// lines cut to the square of MaxCoordinate, curves' points pulled into it.
void SetPath(cairo_t* cr, const draw::Path& path);

}  // namespace pf::pango
