// The screen saver's own state and its run mode: what the argument text asks for.
#pragma once
#include <string>

struct SaverState {
    int ConfigureMode = 0;  // 1 when the run mode is configure
    int ShowFps = 0;        // the frame-rate meter over the saver's frames
};

extern SaverState Saver;

enum class RunMode { Preview, Configure, Saver };
// The run mode from the argument text: only its second character counts.
RunMode RunModeOf(const char* argumentText);
// The saver's own options among the words of the argument text: "-fps" or
// "--fps" (as X screen-saver hosts pass it) sets ShowFps. Returns the text
// without them, from which the run mode is read.
std::string ReadSaverOptions(const char* argumentText);
// True for the argument text of a run that ends at once (preview): the
// platform then starts nothing for it.
bool CreatesNothing(const char* commandLine);
