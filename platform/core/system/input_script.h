// Scripted input (--input): one "FRAME EVENT [ARGS]" a line.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/joystick.h"

namespace pf {

struct ScriptEvent {
    enum Kind {
        KeyDown,
        KeyUp,
        SysKeyDown,
        MouseMove,
        LButtonDown,
        LButtonUp,
        RButtonDown,
        RButtonUp,
        MButtonDown,
        Close,
        Activate,
        DialogCommand,
        DialogClose,
        Joy,
        JoyOff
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

namespace pf {

// A script played into the run: its events are delivered to the core's queue
// once the run has presented their frame (a dialog's event waits for an open
// dialog and for what was queued before it), and its joysticks read as
// unplugged until their first "joy".
class ScriptedInput {
public:
    explicit ScriptedInput(std::vector<ScriptEvent> events = {}) : events_(std::move(events)) {}
    bool Empty() const { return events_.empty(); }
    bool Done() const { return next_ >= events_.size(); }

    // The events that are due; true when one was delivered.
    bool DeliverDue();
    // A wait with nothing queued: the next event at once. False, with a
    // one-line reason, when none is left or the next is for a dialog that
    // is not open.
    bool DeliverNext(std::string& reason);
    // Joystick id as the script has set it; false while it is unplugged.
    bool ReadJoystick(unsigned id, JoystickReading& out) const;

private:
    void Deliver(const ScriptEvent& e);

    std::vector<ScriptEvent> events_;
    std::size_t next_ = 0;
    bool attached_[2] = {false, false};
    JoystickReading joy_[2];
};

}  // namespace pf
