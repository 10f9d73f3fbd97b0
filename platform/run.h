/// @file
/// Program start: the platform's options read from the arguments, the backend,
/// and the call of the program's entry; the text conversions at the platform's
/// edges.
#pragma once
#include <string>

#include "platform/types.h"

namespace pf {

/// A program's WinMain: its instance, no previous one, its argument text and
/// how to show its window; the result is the process's exit status.
using WinMainProc = int (*)(HINSTANCE instance, HINSTANCE previous, char* commandLine,
                            int showCommand);

/// One of a program's own options, which the platform hands on to the program
/// in its argument text, in the order given, ahead of the other words.
struct ProgramOption {
    const char* name;   ///< without dashes: "fps" is --fps (and --fps=VALUE)
    const char* usage;  ///< its --help line ("--fps   shows ..."), or null when the usage tells
    bool oneDash;       ///< also -fps, as X screen-saver hosts pass options
};

/// What the platform says of the program it runs. Everything is the
/// program's own; the pointers must stay valid while it runs.
struct ProgramInfo {
    const char* name = nullptr;     ///< begins every message; null is argv[0]'s base name
    const char* version = nullptr;  ///< --version prints "name version" (only the name when null)
    /// --help's first lines, each ended by a line feed; null is
    /// "usage: NAME [options] [arguments]". The options' lines follow.
    const char* usage = nullptr;
    /// The program's own options, ended by one whose name is null. An entry
    /// that names a platform option ("windows-dir") is no option of the
    /// program's: its usage line only takes the place of the platform's.
    const ProgramOption* options = nullptr;
    /// True for an argument text with which the program ends at once: the
    /// program is then called without the backend (and needs no display).
    bool (*createsNothing)(const char* commandLine) = nullptr;
};

/// Parses the options, starts the backend, calls entry with the rest of the
/// arguments joined by blanks (converted to Shift-JIS), and shuts down.
/// Returns the process exit status: 0 after --help and --version, 2 for a bad
/// option or a display that cannot be opened; a run that a stop signal ended
/// ends by that signal after the shutdown.
int RunProgram(int argc, char** argv, WinMainProc entry, const ProgramInfo& program = {});

/// The name the platform's messages begin with: the one RunProgram was given,
/// else the program file's base name.
const char* ProgramName();

/// Shift-JIS text (the library's) as UTF-8, for display: the bytes that
/// Utf8ToSjis carried in its reversible form show as '?'.
std::string SjisToUtf8(const char* sjis);
/// UTF-8 text as Shift-JIS (code page 932). Bytes with no Shift-JIS form (a
/// Latin-1 byte, é, an emoji) and characters whose form stands for another
/// (the yen sign's is the backslash's) are carried in a reversible form that
/// only SjisToFileSystem turns back, so file names come back as they were.
std::string Utf8ToSjis(const char* utf8);
/// Shift-JIS text as the bytes a file-system name holds.
std::string SjisToFileSystem(const char* sjis);

}  // namespace pf
