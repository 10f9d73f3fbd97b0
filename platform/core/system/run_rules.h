// What the platform's options make of a run, whatever the backend: the clock
// (virtual with --tick, else the backend's real one), the presented frames
// (counted, moving the virtual clock, recorded with --record, the close
// request after --frames), the answers of message boxes (--msgbox), and the
// sound output when the run captures it or the backend has no device.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/system/backend.h"
#include "platform/core/system/options.h"

namespace pf {

namespace sound {
class Output;
}

// A new run over the backend just made: counters and the clock from 0, the
// record folder made. False with error set when the folder cannot be.
bool StartRun(const Options& options, std::string& error);

// GetTickCount, Sleep and CurrentTime of the run.
DWORD RunTicks();
void RunSleep(DWORD ms);
std::int64_t RunNow();
// Milliseconds since the run started, without moving a virtual clock.
std::uint64_t RunMilliseconds();

// A frame handed over: the backend shows it, then the run's rules follow it.
void PresentFrame(const FrameView& frame);
// Frames presented in this run.
long RunFrameCount();

// The answer to a message box: the backend's own box when the policy leaves
// it to the user and the backend has one, else the policy's after the box has
// been held for --msgbox-hold on the clock.
int AnswerMessageBox(HWND owner, const std::string& text, const std::string& caption, UINT type);
// A beep of the run (the sound service plays it).
void CountBeep();

// The run's sound output: the capture with --audio=capture, else the
// backend's device, else one that the clock drives and that drops the sound.
std::unique_ptr<sound::Output> OpenRunAudio(std::string& error);

}  // namespace pf
