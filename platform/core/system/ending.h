// How a run ends besides its program's own result and the stop signals.
#pragma once
#include <string>

namespace pf {

// Exit statuses besides the program's own result.
constexpr int BadStartStatus = 2;      // a bad option, no display, an input that cannot be read
constexpr int RunCutShortStatus = 3;   // the X server went away; a headless script ran out
constexpr int OutputFailedStatus = 4;  // the recorded frames or the sound capture cannot be written

// Ends the process at once with status, without the teardown: reason (unless
// empty) on stderr in one line, and the outputs completed where they are (a
// sound capture's file whole), once.
[[noreturn]] void EndProcess(int status, const std::string& reason);
// An output that cannot be written: EndProcess with OutputFailedStatus. The
// output that failed has completed itself.
[[noreturn]] void EndForFailedOutput(const std::string& reason);

}  // namespace pf
