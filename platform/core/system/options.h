// The platform's options, read from the "--" arguments before the program's
// argument text, and the helpers of their parser that the backends share.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/run.h"
#include "platform/types.h"

namespace pf {

enum class DisplayCall;  // platform/testing.h

enum class MsgBoxPolicy { Default, Ok, Yes, No };

// Platform options, from the "--" arguments before the program's argument text.
struct Options {
    std::string video = "headless";  // "headless", "sdl" or (in the web build) "web"
    long frames = -1;                // close request after this many presented frames
    bool virtualClock = false;       // --tick given
    DWORD tickStep = 0;              // ms per presented frame
    DWORD tickStart = 0;
    bool epochSet = false;
    std::int64_t epoch = 0;  // seconds since 1970 at start
    std::string windowsDir;  // empty: the default folder
    std::string inputFile;   // scripted input
    MsgBoxPolicy msgbox = MsgBoxPolicy::Default;
    DWORD msgboxHold = 0;  // headless: ms of the clock a message box stays up before its answer
    std::string recordDir;               // PNG frames
    std::vector<long> loseSurfacesAfter;  // frame numbers
    bool audioNone = false;
    std::string audioCapture;  // write the mixed sound to this WAVE file
    std::string soundfont = "/usr/share/sounds/sf2/default-GM.sf2";  // for MIDI, loaded at the first open
    unsigned long windowId = 0;  // draw into this existing X window
    bool root = false;           // draw into the root window
    std::string failDisplayCall;  // testing: this display call fails once
};

// Parses argv: "--name=value" or "--name value"; -root, -window-id and -h
// also with one dash, as screen-saver hosts pass them; the program's own
// options are handed on. The first other argument (or the one after "--")
// starts the argument text, which rest receives (UTF-8). On a bad option
// writes a one-line error to errorOut and returns false. --help and --version
// print the program's usage and version and set helpOrVersion.
bool ParseOptions(int argc, char** argv, Options& out, std::string& rest, std::string& errorOut,
                  bool& helpOrVersion, const ProgramInfo& program = {});

// The options the platform was started with.
const Options& CurrentOptions();

// A window id as hosts write it: decimal or 0x hexadecimal, at most 32 bits.
// 0 for anything else.
unsigned long ParseWindowId(const char* text);

// At most the first 60 bytes of a bad argument (never half a UTF-8
// character), control bytes as \xNN, "..." when cut: safe to quote in a message.
std::string QuotedArgument(const std::string& text);

// The name a program's messages begin with: its own, else the base name of
// argv0.
std::string NameOfProgram(const ProgramInfo& program, const char* argv0);

// The display call named by --fail-display, or null (the display's core
// keeps their names).
const DisplayCall* DisplayCallNamed(const std::string& name);

}  // namespace pf
