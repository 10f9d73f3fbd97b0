// The sound service on the program's thread.
#include "platform/core/sound/service.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/core/sound/mixer.h"
#include "platform/core/sound/output.h"
#include "platform/core/sound/sequencer.h"
#include "platform/core/system/backend.h"
#include "platform/core/system/options.h"
#include "platform/core/system/run_rules.h"
#include "platform/system.h"

namespace pf::sound {
namespace {

// How far the music is synthesised ahead of a device; it covers the waits
// between two services (a frame at the display's refresh, a blocked wait's slice).
constexpr int MusicLeadMs = 150;

std::unique_ptr<Output> output;
bool tried = false;
// Set while Service runs. The end handler called from MusicHeard may make sound calls that enter
// Service again; those return at once.
bool serving = false;
std::uint64_t rendered = 0;  // frames handed to a clocked output
// Starts at 1 so that a user whose stored session is still 0 does not match.
std::uint32_t session = 1;
std::uint32_t underrunsTold = 0;

// A device that went away is replaced by an output that keeps time and drops
// what it renders (voices play on, ends of music are told) while the device
// is tried again: after 2 s, 10 s, then every 20 s.
bool lost = false;
DWORD nextTry = 0;
int tries = 0;
constexpr DWORD TryAfterMs[] = {2000, 10000, 20000};

// Memory given up by its owner, with the render count at that moment.
struct Retired {
    std::uint64_t at;
    std::shared_ptr<const void> memory;
};
std::vector<Retired> retired;

std::int16_t block[MaxRenderFrames * 2];

int beepVoice = -1;
std::vector<std::int16_t> tones[5];

void FreeRetired() {
    if (retired.empty()) return;
    std::uint64_t now = RenderCount();
    bool sameThread = RenderOnProgramThread();
    // With a device thread, memory retired at count 10 is kept until the count reaches 12, as a
    // render may still be using it. When rendering happens on this thread, none can be under way
    // here, so all of it goes at once.
    retired.erase(std::remove_if(retired.begin(), retired.end(),
                                 [&](const Retired& r) { return sameThread || now >= r.at + 2; }),
                  retired.end());
}

void CatchUp() {
    // Read once: time that passes during the loop is left for the next service.
    std::uint64_t due = output->DueFrames();
    while (rendered < due) {
        // A clock that jumps far ahead (a long Sleep on the virtual clock) must
        // not make a dropping output render hours of silence.
        if (!output->KeepsFrames() && !MusicStreaming() && MixerSilent()) {
            // The skipped frames count as handed over. MusicHeard is still called, because a play
            // started at the end of the piece streams nothing yet has an end to tell.
            rendered = due;
            MusicHeard();
            break;
        }
        int n = int(std::min<std::uint64_t>(due - rendered, MaxRenderFrames));
        // The music for these n frames must be in the stream before Render mixes them. MusicHeard
        // comes after, once the read position has moved.
        FillMusic(StreamRead() + std::uint64_t(n));
        Render(block, n);
        output->Write(block, n);
        rendered += std::uint64_t(n);
        MusicHeard();
    }
}

// At most once a second, so that a device that takes frames too fast does not flood stderr.
void TellUnderruns() {
    static DWORD toldAt = 0;
    std::uint32_t now = StreamUnderruns();
    if (now == underrunsTold || DWORD(GetTickCount() - toldAt) < 1000) return;
    std::fprintf(stderr, "%s: audio underrun: the music stream ran short %u time(s)\n",
                 ProgramName(), unsigned(now - underrunsTold));
    underrunsTold = now;
    toldAt = GetTickCount();
}

class ClockedOutput final : public Output {
public:
    ClockedOutput(int rate, std::function<std::uint64_t()> clockMs,
                  std::function<void(const std::int16_t*, int)> sink, std::function<void()> finish)
        : rate_(rate), clockMs_(std::move(clockMs)), sink_(std::move(sink)), finish_(std::move(finish)) {}
    int Rate() const override { return rate_; }
    bool Pulls() const override { return false; }
    // At 44100 Hz, 250 ms gives 11025 frames. Computing from the total time, not from steps, keeps
    // rounding from adding up.
    std::uint64_t DueFrames() override { return clockMs_() * std::uint64_t(rate_) / 1000u; }
    bool KeepsFrames() const override { return bool(sink_); }
    void Write(const std::int16_t* frames, int count) override {
        if (sink_) sink_(frames, count);
    }
    void Finish() override {
        if (finish_) finish_();
    }

private:
    int rate_;
    std::function<std::uint64_t()> clockMs_;
    std::function<void(const std::int16_t*, int)> sink_;
    std::function<void()> finish_;
};

// The slot in tones for a beep type; types not listed share slot 0.
int ToneIndex(UINT type) {
    switch (type) {
    case MB_ICONHAND: return 1;
    case MB_ICONQUESTION: return 2;
    case MB_ICONEXCLAMATION: return 3;
    case MB_ICONASTERISK: return 4;
    default: return 0;
    }
}

// Takes the output into use; its frames count from now.
void Use(std::unique_ptr<Output> next) {
    output = std::move(next);
    SetMixRate(output->Rate());
    SetRenderOnProgramThread(!output->Pulls());
    rendered = 0;
    output->Start();
}

void Lose() {
    std::fprintf(stderr, "%s: the sound output was lost; trying to open it again now and then\n",
                 ProgramName());
    output->Finish();
    const DWORD since = GetTickCount();
    auto clockMs = [since] { return std::uint64_t(DWORD(GetTickCount() - since)); };
    Use(MakeClockedOutput(MixRate(), clockMs, nullptr, nullptr));
    lost = true;
    tries = 0;
    nextTry = since + TryAfterMs[0];
}

void TryAgain() {
    if (std::int32_t(GetTickCount() - nextTry) < 0) return;
    std::string error;
    std::unique_ptr<Output> device = OpenRunAudio(error);
    tries = std::min(tries + 1, int(std::size(TryAfterMs)) - 1);
    nextTry = GetTickCount() + TryAfterMs[tries];
    if (!device) return;
    output->Finish();
    Use(std::move(device));
    lost = false;
    std::fprintf(stderr, "%s: the sound output is back\n", ProgramName());
}

}  // namespace

std::unique_ptr<Output> MakeClockedOutput(int rate, std::function<std::uint64_t()> clockMs,
                                          std::function<void(const std::int16_t*, int)> sink,
                                          std::function<void()> finish) {
    return std::make_unique<ClockedOutput>(rate, std::move(clockMs), std::move(sink), std::move(finish));
}

bool OutputReady() {
    if (output) return true;
    if (tried) return false;
    tried = true;
    if (CurrentOptions().audioNone) return false;
    std::string error;
    std::unique_ptr<Output> opened = OpenRunAudio(error);
    if (!opened) {
        std::fprintf(stderr, "%s: no sound device (%s); running without sound\n", ProgramName(),
                     error.c_str());
        return false;
    }
    Use(std::move(opened));
    return true;
}

void Service() {
    if (!output || serving) return;
    serving = true;
    if (lost) TryAgain();
    else if (output->Lost()) Lose();
    if (output->Pulls()) {
        FillMusic(StreamRead() + std::uint64_t(MusicLeadMs) * std::uint64_t(MixRate()) / 1000u);
        MusicHeard();
        TellUnderruns();
    } else {
        CatchUp();
    }
    FreeRetired();
    serving = false;
}

// While music streams to a device, 20 ms leaves several services within the 150 ms lead; otherwise
// nothing needs topping up that often.
int WaitSliceMs() { return output && output->Pulls() && MusicStreaming() ? 20 : 100; }

// Detach the memory from its voice before calling this, as the wait counts from now. Null adds
// nothing but still frees what is due.
void Retire(std::shared_ptr<const void> memory) {
    if (memory) retired.push_back(Retired{RenderCount(), std::move(memory)});
    FreeRetired();
}

std::uint32_t Session() { return session; }

void FinishOutput() {
    if (output) output->Leave();
}

void CloseOutput(bool processEnds) {
    if (output) {
        Service();
        if (processEnds) output->Leave();
        else output->Finish();
        output.reset();
    }
    CloseMusic();
    ResetMixer();
    retired.clear();
    for (auto& tone : tones) tone.clear();
    beepVoice = -1;
    tried = false;
    lost = false;
    rendered = 0;
    underrunsTold = 0;
    ++session;
}

void PlayBeep(UINT type) {
    if (!OutputReady()) return;
    // Brings a clocked output up to the present, so the beep starts now and not at the last
    // service.
    Service();
    std::vector<std::int16_t>& tone = tones[ToneIndex(type)];
    // Made once per slot and kept until CloseOutput, so the voice can read it without Retire. A
    // new beep takes over the same voice and cuts off the last one.
    if (tone.empty()) tone = BeepTone(MixRate(), type);
    if (beepVoice < 0) beepVoice = CreateVoice();
    if (beepVoice < 0 || tone.empty()) return;
    VoiceSource source;
    source.data = reinterpret_cast<const std::uint8_t*>(tone.data());
    source.frames = std::uint32_t(tone.size());
    source.channels = 1;
    source.bits = 16;
    SetVoiceSource(beepVoice, source);
    SetVoiceRate(beepVoice, std::uint32_t(MixRate()));
    SetVoicePosition(beepVoice, 0);
    PlayVoice(beepVoice, false);
}

}  // namespace pf::sound
