// Writing a presented frame as a PNG file.
#pragma once
#include <string>

#include "platform/core/system/backend.h"

namespace pf {

// Writes the frame as an 8-bit RGB PNG of the frame's size. Each colour field
// (given by the frame's masks) is widened to 8 bits by bit replication, so
// 5:6:5 white is 255, 255, 255. On failure returns false and, when error is
// given, stores a one-line reason.
// The file is written under a temporary name and renamed when whole, so that
// no part of a frame is ever left under its name.
bool WriteFramePng(const std::string& path, const FrameView& frame, std::string* error);

// Records a presented frame as folder/NNNNNN.png; when it cannot be written,
// ends the program (EndForFailedOutput).
void RecordFrame(const std::string& folder, long number, const FrameView& frame);

}  // namespace pf
