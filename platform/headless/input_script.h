// Scripted input for headless runs: one "FRAME EVENT [ARGS]" a line.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace pf {

struct ScriptEvent {
    enum Kind {
        KeyDown, KeyUp, SysKeyDown, MouseMove, LButtonDown, LButtonUp, RButtonDown, RButtonUp,
        MButtonDown, Close, Activate, DialogCommand, DialogClose, Joy, JoyOff
    };
    long frame;
    Kind kind;
    long a = 0, b = 0;
    long c = 0, d = 0;  // joy: a the joystick, b and c the position, d the buttons
    bool NeedsDialog() const { return kind == DialogCommand || kind == DialogClose; }
};

// Parses a script; on an error returns false with a one-line message naming the line.
bool ParseInputScript(const std::string& text, const std::string& name,
                      std::vector<ScriptEvent>& out, std::string& error);
// Reads a script from a file or a pipe of at most MaxInputScriptBytes.
bool LoadInputScript(const std::string& path, std::vector<ScriptEvent>& out, std::string& error);
constexpr std::size_t MaxInputScriptBytes = std::size_t(64) << 20;

}  // namespace pf
