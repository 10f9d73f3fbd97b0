// MIDI pieces on any bytes, opened through the MCI interpreter as
// elSound::PlayMidi opens them and played for 25 frames of 20 ms, started
// again at each end as the window procedure does. What must hold: the piece
// opens exactly when the reader takes it; in front of each block the
// synthesiser is handed no more than the sequencer's shares; it says a few
// lines at most; and no frame keeps the program busy for a second.
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "el/app/host_state.h"
#include "fuzz/support.h"
#include "fuzz/targets.h"
#include "platform/core/sound/midi_file.h"
#include "platform/core/sound/sequencer.h"
#include "platform/core/sound/synth.h"
#include "platform/mci.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "platform/window.h"

namespace fuzz {
namespace {

constexpr int Frames = 25;
constexpr int LinesShown = 6;  // the synthesiser's few, and the soundfont's at its load
constexpr double LongestFrameMs = 1000;

[[noreturn]] void Failed(const std::string& what);

// The module's synthesiser, with what it is handed counted per block.
class CountingSynth final : public pf::sound::Synth {
public:
    explicit CountingSynth(std::unique_ptr<pf::sound::Synth> synth) : synth_(std::move(synth)) {}
    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override {
        ++events_;
        notes_ += (status & 0xF0) == 0x90 && data2 > 0;
        synth_->Send(status, data1, data2);
    }
    void SendExclusive(const std::uint8_t* bytes, std::uint32_t size) override {
        ++events_;
        ++exclusives_;
        synth_->SendExclusive(bytes, size);
    }
    void Render(float* samples, int frames) override {
        if (events_ > pf::sound::EventsPerBlock || notes_ > pf::sound::NotesPerBlock ||
            exclusives_ > pf::sound::ExclusivesPerBlock)
            Failed("a block was handed " + std::to_string(events_) + " events, " +
                   std::to_string(notes_) + " note-ons, " + std::to_string(exclusives_) +
                   " system exclusive messages");
        events_ = notes_ = exclusives_ = 0;
        synth_->Render(samples, frames);
    }
    void AllSoundsOff() override { synth_->AllSoundsOff(); }
    void AllNotesOff() override { synth_->AllNotesOff(); }
    void Reset() override { synth_->Reset(); }
    int ActiveVoices() override { return synth_->ActiveVoices(); }
    void StartPiece() override { synth_->StartPiece(); }

private:
    std::unique_ptr<pf::sound::Synth> synth_;
    int events_ = 0, notes_ = 0, exclusives_ = 0;
};

std::unique_ptr<pf::sound::Synth> OpenCounting(int rate, const std::string& soundfont,
                                               std::string& error) {
    std::unique_ptr<pf::sound::Synth> synth = pf::sound::OpenModuleSynth(rate, soundfont, error);
    return synth ? std::make_unique<CountingSynth>(std::move(synth)) : nullptr;
}

// Standard error goes to a file while an input runs, so that its lines can be counted.
class CountedErrors {
public:
    CountedErrors() {
        std::fflush(stderr);
        file_ = open((ScratchFolder() + "/stderr").c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC,
                     0600);
        saved_ = dup(2);
        if (file_ < 0 || saved_ < 0 || dup2(file_, 2) < 0) std::abort();
    }
    ~CountedErrors() {
        Restore();
        if (file_ >= 0) close(file_);
    }
    void Restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        saved_ = -1;
    }
    std::string Text() {
        Restore();
        std::string text;
        char buffer[4096];
        for (off_t at = 0;;) {
            ssize_t n = pread(file_, buffer, sizeof buffer, at);
            if (n <= 0 || text.size() > 65536) break;
            text.append(buffer, std::size_t(n));
            at += n;
        }
        return text;
    }

private:
    int file_ = -1, saved_ = -1;
};
CountedErrors* counted = nullptr;

// A failure told on the real standard error.
void Failed(const std::string& what) {
    if (counted) counted->Restore();
    Fail("midi", what);
}

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

DWORD Send(const std::string& command, HWND notify = nullptr) {
    return mciSendString(command.c_str(), nullptr, 0, notify);
}

}  // namespace

int Midi(const std::uint8_t* data, std::size_t size) {
    static bool counting = [] {
        pf::sound::UseSynthOpener(OpenCounting);
        return true;
    }();
    (void)counting;
    StartDisplayOnce();
    const Bytes file(data, data + size);
    const std::string path = ScratchFolder() + "/piece.mid";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    pf::sound::MidiPiece piece;
    const bool readable = pf::sound::ReadMidiFile(file, piece);

    CountedErrors errors;
    counted = &errors;
    const DWORD opened = Send("open \"" + path + "\" type sequencer alias midi");
    if (opened != MCIERR_SEQ_NOMIDIPRESENT && (opened == 0) != readable)
        Failed("open gave " + std::to_string(opened) + " for a piece the reader " +
               (readable ? "takes" : "refuses"));
    if (opened == 0) {
        Send("play midi notify", Program.MainWindow);
        for (int frame = 0; frame < Frames; ++frame) {
            const double start = CpuMs();
            pf::Sleep(20);
            MSG msg;
            while (PeekMessage(&msg, nullptr, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE))
                if (msg.wParam == MCI_NOTIFY_SUCCESSFUL) {
                    Send("seek midi to start");
                    Send("play midi notify", Program.MainWindow);
                }
            if (CpuMs() - start > LongestFrameMs)
                Failed("frame " + std::to_string(frame) + " took over a second");
        }
        Send("close midi");
    }
    const std::string said = errors.Text();
    counted = nullptr;
    if (std::count(said.begin(), said.end(), '\n') > LinesShown)
        Fail("midi", "standard error had more than a few lines:\n" + said.substr(0, 2000));
    return 0;
}

}  // namespace fuzz
