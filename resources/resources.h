// The program's resources: the bitmaps, the icon and the About box.
#pragma once
#include "platform/dialog.h"

// Adds every resource of the program to the resource store: the bitmaps
// "BITMAP1", "BITMAP2" and "BITMAP3" (whole BMP files), the proportional
// font's picture "PROPFONT" for games on the library, the icon "MAIN",
// dialog 107 and the sample sound "SAMPLE" (type "WAVE", a whole WAVE file).
void RegisterResources();

// Dialog 107, the About box.
extern const pf::DialogTemplate AboutDialog;
constexpr int AboutDialogId = 107;
