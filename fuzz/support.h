// What several fuzz targets share: a started headless platform with a window,
// an open display and the program's resources, set up once per process.
#pragma once
#include <string>

namespace fuzz {

// Starts the headless platform (virtual clock, message boxes answered OK),
// the main window and a windowed 640 x 480 display, once.
void StartDisplayOnce();
// A folder of this process, made once and removed at exit.
const std::string& ScratchFolder();
// Empties object slots 2..1023, releasing their surfaces.
void ClearObjects();

}  // namespace fuzz
