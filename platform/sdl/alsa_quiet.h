// ALSA's own error output while SDL probes for a sound device.
#pragma once

namespace pf::sdl {

// While it lives, the ALSA library (when SDL may use it) prints nothing: on a
// machine without a sound card its configuration fails to evaluate and it
// says so in eight lines, before the one line the program writes itself.
class QuietAlsa {
public:
    QuietAlsa();
    ~QuietAlsa();
    QuietAlsa(const QuietAlsa&) = delete;
    QuietAlsa& operator=(const QuietAlsa&) = delete;

private:
    void* library_ = nullptr;
};

}  // namespace pf::sdl
