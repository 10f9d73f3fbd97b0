// The output of a run without a sound device of its own: clocked by the
// backend's clock, written to a WAVE file with --audio=capture:FILE, else dropped.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/sound/output.h"
#include "platform/core/system/options.h"

namespace pf {

constexpr int CaptureRate = 44100;

// clockMs: milliseconds since the start, read without moving a virtual clock.
std::unique_ptr<sound::Output> OpenClockedAudio(const Options& options,
                                                std::function<std::uint64_t()> clockMs,
                                                std::string& error);

}  // namespace pf
