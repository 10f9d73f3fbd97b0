// What a backend hands the sound service: a device that pulls mixed frames on
// its own thread, or an output the service feeds as the program's clock moves.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace pf::sound {

class Output {
public:
    virtual ~Output() = default;
    virtual int Rate() const = 0;
    // True: the device calls Render on its own thread once started.
    // False: the service renders up to DueFrames and hands the frames to Write.
    virtual bool Pulls() const = 0;
    virtual void Start() {}
    virtual std::uint64_t DueFrames() { return 0; }
    virtual void Write(const std::int16_t* frames, int count) {}
    // False: the frames written are dropped, so silence need not be rendered.
    virtual bool KeepsFrames() const { return true; }
    // A device that went away (its sound server stopped): it renders no more.
    virtual bool Lost() { return false; }
    // Before the output goes: a device stops calling Render, a file is completed.
    virtual void Finish() {}
    // The same at the process's end, where a device may be left for the exit
    // to release when closing it would keep the process waiting.
    virtual void Leave() { Finish(); }
};

// An output clocked by milliseconds since the start; frames go to sink
// (null: they are dropped).
std::unique_ptr<Output> MakeClockedOutput(int rate, std::function<std::uint64_t()> clockMs,
                                          std::function<void(const std::int16_t*, int)> sink,
                                          std::function<void()> finish);

}  // namespace pf::sound
