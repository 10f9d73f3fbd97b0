// FluidSynth's synthesiser, given the sequencer's messages and rendering on
// the program's thread: the module "fluidsynth".
#include <fcntl.h>
#include <fluidsynth.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/core/sound/synth.h"
#include "platform/core/system/module.h"

namespace pf {
// From platform/run.h, which cannot come with GLib's headers (both define TRUE).
const char* ProgramName();
}  // namespace pf

namespace pf::fluidsynth {
namespace {

// Messages of the synthesiser shown from the opening of a piece on.
constexpr int MessagesShown = 3;

int messagesLeft = MessagesShown;
std::string fontPath, fontName;  // the name the synthesiser is given, and the user's

void Say(const char* message) {
    if (messagesLeft <= 0) return;
    std::string text = message ? message : "";
    for (std::size_t at; !fontPath.empty() && (at = text.find(fontPath)) != std::string::npos;)
        text.replace(at, fontPath.size(), fontName);
    while (!text.empty() && text.back() == '\n') text.pop_back();
    if (--messagesLeft == 0) text += " (further messages of the synthesiser are left out)";
    std::fprintf(stderr, "%s: fluidsynth: %s\n", pf::ProgramName(), text.c_str());
}

void Log(int level, const char* message, void*) {
    if (level <= FLUID_WARN) Say(message);
}

// GLib's messages (those of the DLS loader the synthesiser tries last).
void GlibLog(const gchar*, GLogLevelFlags level, const gchar* message, gpointer) {
    if (level & (G_LOG_LEVEL_ERROR | G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING)) Say(message);
}

// The soundfont, opened as a regular file without waiting (a FIFO would
// block the open), checked, and named for the synthesiser by its descriptor,
// so that every loader it tries reads this same file. -1 with error set.
int OpenFont(const std::string& path, std::string& error) {
    int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat st {};
    unsigned char head[12] = {};
    const char* problem = nullptr;
    if (fd < 0) problem = std::strerror(errno);
    else if (fstat(fd, &st) != 0) problem = std::strerror(errno);
    else if (!S_ISREG(st.st_mode)) problem = "it is not a regular file";
    else if (st.st_size > sound::MaxSoundfontBytes) problem = "it is over the 512 MiB limit";
    else if (pread(fd, head, sizeof head, 0) != ssize_t(sizeof head) ||
             std::memcmp(head, "RIFF", 4) != 0 || std::memcmp(head + 8, "sfbk", 4) != 0)
        problem = "it is not a SoundFont 2 file";
    if (!problem) return fd;
    if (fd >= 0) close(fd);
    error = "cannot load the soundfont " + path + ": " + problem;
    return -1;
}

class FluidSynth final : public sound::Synth {
public:
    bool Open(int rate, const std::string& soundfont, std::string& error) {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, Log, nullptr);
        messagesLeft = MessagesShown;
        int fd = OpenFont(soundfont, error);
        if (fd < 0) return false;
        settings_ = new_fluid_settings();
        if (settings_) {
            fluid_settings_setnum(settings_, "synth.sample-rate", double(rate));
            fluid_settings_setint(settings_, "synth.threadsafe-api", 0);  // one thread uses it
            fluid_settings_setnum(settings_, "synth.gain", 0.5);
            synth_ = new_fluid_synth(settings_);
        }
        fontPath = "/proc/self/fd/" + std::to_string(fd);
        fontName = soundfont;
        GLogFunc previous = g_log_set_default_handler(GlibLog, nullptr);
        bool loaded = synth_ && fluid_synth_sfload(synth_, fontPath.c_str(), 1) != FLUID_FAILED;
        g_log_set_default_handler(previous, nullptr);
        close(fd);
        if (!loaded) {
            error = "cannot load the soundfont " + soundfont;
            return false;
        }
        return true;
    }

    ~FluidSynth() override {
        if (synth_) delete_fluid_synth(synth_);
        if (settings_) delete_fluid_settings(settings_);
    }

    void Send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2) override {
        int channel = status & 15;
        switch (status & 0xF0) {
        case 0x80: fluid_synth_noteoff(synth_, channel, data1); break;
        case 0x90:
            if (data2) fluid_synth_noteon(synth_, channel, data1, data2);
            else fluid_synth_noteoff(synth_, channel, data1);
            break;
        case 0xA0: fluid_synth_key_pressure(synth_, channel, data1, data2); break;
        case 0xB0: fluid_synth_cc(synth_, channel, data1, data2); break;
        case 0xC0: fluid_synth_program_change(synth_, channel, data1); break;
        case 0xD0: fluid_synth_channel_pressure(synth_, channel, data1); break;
        case 0xE0: fluid_synth_pitch_bend(synth_, channel, data1 | data2 << 7); break;
        }
    }

    void SendExclusive(const std::uint8_t* bytes, std::uint32_t size) override {
        if (size > 0)
            fluid_synth_sysex(synth_, reinterpret_cast<const char*>(bytes), int(size), nullptr,
                              nullptr, nullptr, 0);
    }

    void Render(float* samples, int frames) override {
        // Interleaved stereo: both channels write to the same array with a step of 2, left from
        // index 0 and right from 1. Three frames put left at 0, 2, 4 and right at 1, 3, 5, so
        // samples must hold 2 * frames floats.
        fluid_synth_write_float(synth_, frames, samples, 0, 2, samples, 1, 2);
    }

    void AllSoundsOff() override { fluid_synth_all_sounds_off(synth_, -1); }
    void AllNotesOff() override { fluid_synth_all_notes_off(synth_, -1); }
    void Reset() override { fluid_synth_system_reset(synth_); }
    int ActiveVoices() override { return fluid_synth_get_active_voice_count(synth_); }
    void StartPiece() override { messagesLeft = MessagesShown; }

private:
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
};

std::unique_ptr<sound::Synth> Open(int rate, const std::string& soundfont, std::string& error) {
    auto synth = std::make_unique<FluidSynth>();
    // On failure the destructor releases whatever Open had already made.
    if (!synth->Open(rate, soundfont, error)) return nullptr;
    return synth;
}

const sound::SynthModule synthesiser{Open};

}  // namespace
}  // namespace pf::fluidsynth

EL_MODULE_ENTRY(fluidsynth, pf::fluidsynth::synthesiser)
