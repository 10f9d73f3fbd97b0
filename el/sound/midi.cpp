// MIDI state, the music commands and the end-of-piece restart.
#include "el/sound/midi.h"

#include <cstdio>
#include <cstring>

#include "el/system/paths.h"
#include "el/system/program_state.h"
#include "platform/mci.h"

namespace elSound {

std::int32_t MidiOpen = 0;
std::int32_t MidiRepeat = 0;

namespace {

constexpr int CommandSize = 256;  // the command and its NUL

DWORD Send(const char* command, HWND notify = nullptr) {
    return mciSendString(command, nullptr, 0, notify);
}

}  // namespace

int InitMidi() {
    MidiOpen = 0;
    MidiRepeat = 1;
    return 1;
}

int PlayMidi(const char* name) {
    const char* dir = elSystem::ProgramDir(0);
    char command[CommandSize];
    int length = std::snprintf(command, sizeof command, "open \"%s%s\" type sequencer alias midi", dir, name);
    // A double quote would end the quoted path and let the rest of the name
    // speak as command words; a command cut short names another file. Such a
    // name is not sent, and fares as a file that cannot be opened.
    const bool sendable = !std::strchr(dir, '"') && !std::strchr(name, '"') && length >= 0 &&
                          length < CommandSize;
    if (MidiOpen == 1) StopMidi();
    if (sendable) Send(command);
    Send("seek midi to start");
    DWORD result = Send("play midi notify", Program.MainWindow);
    MidiOpen = 1;
    MidiRepeat = 1;
    return int(result);
}

void StopMidi() {
    if (!MidiOpen) return;
    Send("stop midi");
    Send("close midi");
    MidiOpen = 0;
}

int CloseMidi() {
    Send("stop midi");
    return int(Send("close midi"));
}

void MidiOnce() { MidiRepeat = 0; }

void RepeatMidi() {
    if (!MidiRepeat) {
        StopMidi();
        return;
    }
    Send("seek midi to start");
    Send("play midi notify", Program.MainWindow);
}

}  // namespace elSound
