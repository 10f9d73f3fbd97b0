// Helpers of the option parser that the backends share.
#pragma once
#include <string>

#include "platform/display_testing.h"
#include "platform/run.h"

namespace pf {

// A window id as hosts write it: decimal or 0x hexadecimal, at most 32 bits.
// 0 for anything else.
unsigned long ParseWindowId(const char* text);

// At most the first 60 bytes of a bad argument (never half a UTF-8
// character), control bytes as \xNN, "..." when cut: safe to quote in a message.
std::string QuotedArgument(const std::string& text);

// The name a program's messages begin with: its own, else the base name of
// argv0.
std::string NameOfProgram(const ProgramInfo& program, const char* argv0);

// The display call named by --fail-display, or null.
const DisplayCall* DisplayCallNamed(const std::string& name);

}  // namespace pf
