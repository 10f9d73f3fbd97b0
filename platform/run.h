// Program start: platform options, the backend, and the call of the program's entry.
#pragma once
#include <string>
#include <vector>

#include "platform/types.h"

namespace pf {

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

using WinMainProc = int (*)(HINSTANCE instance, HINSTANCE previous, char* commandLine,
                            int showCommand);

// Parses the options, starts the backend, calls entry with the rest of the
// arguments joined by blanks (converted to Shift-JIS), and shuts down.
// Returns the process exit status; a run that a stop signal ended ends by that
// signal after the shutdown. When createsNothing says so for the argument
// text, entry is called without starting the backend (and so needs no display).
int RunProgram(int argc, char** argv, WinMainProc entry,
               bool (*createsNothing)(const char* commandLine) = nullptr);

// Parses argv: "--name=value" or "--name value"; -root, -window-id and -h
// also with one dash, as screen-saver hosts pass them. The first other
// argument (or the one after "--") starts the argument text, which rest
// receives (UTF-8). On a bad option writes a one-line error to errorOut and
// returns false. --help and --version print and set helpOrVersion.
bool ParseOptions(int argc, char** argv, Options& out, std::string& rest, std::string& errorOut,
                  bool& helpOrVersion);

// Starts and stops the platform without RunProgram (tests).
bool Start(const Options& options);
void Shutdown();
const Options& CurrentOptions();

// Text conversion at the edges. Bytes with no Shift-JIS form (a Latin-1 byte,
// é, an emoji) are carried in a reversible form that only SjisToFileSystem
// turns back; SjisToUtf8, for display, shows them as '?'.
std::string SjisToUtf8(const char* sjis);
std::string Utf8ToSjis(const char* utf8);
// Shift-JIS text as the bytes a file-system name holds.
std::string SjisToFileSystem(const char* sjis);

}  // namespace pf
