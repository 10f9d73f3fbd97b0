// Program start: the platform's options read from the arguments, the backend,
// and the call of the program's entry; the text conversions at the platform's
// edges.
#pragma once
#include <string>

#include "platform/types.h"

namespace pf {

using WinMainProc = int (*)(HINSTANCE instance, HINSTANCE previous, char* commandLine,
                            int showCommand);

// Parses the options, starts the backend, calls entry with the rest of the
// arguments joined by blanks (converted to Shift-JIS), and shuts down.
// Returns the process exit status; a run that a stop signal ended ends by that
// signal after the shutdown. When createsNothing says so for the argument
// text, entry is called without starting the backend (and so needs no display).
int RunProgram(int argc, char** argv, WinMainProc entry,
               bool (*createsNothing)(const char* commandLine) = nullptr);

// Text conversion at the edges. Bytes with no Shift-JIS form (a Latin-1 byte,
// é, an emoji) are carried in a reversible form that only SjisToFileSystem
// turns back; SjisToUtf8, for display, shows them as '?'.
std::string SjisToUtf8(const char* sjis);
std::string Utf8ToSjis(const char* utf8);
// Shift-JIS text as the bytes a file-system name holds.
std::string SjisToFileSystem(const char* sjis);

}  // namespace pf
