// MIDI state and the end-of-piece restart.
#include "el/sound/midi.h"

#include "host/host_state.h"
#include "platform/mci.h"

namespace elSound {

std::int32_t MidiOpen = 0;
std::int32_t MidiRepeat = 0;

namespace {

void Send(const char* command, HWND notify = nullptr) {
    mciSendString(command, nullptr, 0, notify);
}

}  // namespace

int InitMidi() {
    MidiOpen = 0;
    MidiRepeat = 1;
    return 1;
}

void StopMidi() {
    if (!MidiOpen) return;
    Send("stop midi");
    Send("close midi");
    MidiOpen = 0;
}

void RepeatMidi() {
    if (!MidiRepeat) {
        StopMidi();
        return;
    }
    Send("seek midi to start");
    Send("play midi notify", Host.MainWindow);
}

}  // namespace elSound
