// FluidSynth's synthesiser and player, driven by the samples it renders, on
// the program's thread: the module "fluidsynth".
#include <fluidsynth.h>

#include <cstdio>

#include "platform/core/sound/synth.h"
#include "platform/core/system/module.h"
#include "platform/run.h"

namespace pf::fluidsynth {
namespace {

void Log(int level, const char* message, void*) {
    if (level <= FLUID_WARN)
        std::fprintf(stderr, "%s: fluidsynth: %s\n", pf::ProgramName(), message);
}

class FluidSynth final : public sound::Synth {
public:
    bool Open(int rate, const std::string& soundfont, std::string& error) {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, Log, nullptr);
        settings_ = new_fluid_settings();
        if (settings_) {
            fluid_settings_setnum(settings_, "synth.sample-rate", double(rate));
            fluid_settings_setint(settings_, "synth.threadsafe-api", 0);  // one thread uses it
            fluid_settings_setstr(settings_, "player.timing-source", "sample");
            fluid_settings_setnum(settings_, "synth.gain", 0.5);
            synth_ = new_fluid_synth(settings_);
        }
        if (!synth_ || fluid_synth_sfload(synth_, soundfont.c_str(), 1) == FLUID_FAILED) {
            error = "cannot load the soundfont " + soundfont;
            return false;
        }
        return true;
    }

    ~FluidSynth() override {
        DropPlayer();
        if (synth_) delete_fluid_synth(synth_);
        if (settings_) delete_fluid_settings(settings_);
    }

    bool NewPlayer(const std::vector<std::uint8_t>& piece) override {
        DropPlayer();
        player_ = new_fluid_player(synth_);
        // The player copies the bytes; they are parsed at its first block.
        if (!player_ || fluid_player_add_mem(player_, piece.data(), piece.size()) != FLUID_OK) {
            DropPlayer();
            return false;
        }
        fluid_player_set_loop(player_, 1);
        return true;
    }

    void DropPlayer() override {
        if (player_) delete_fluid_player(player_);
        player_ = nullptr;
    }

    void Play() override { fluid_player_play(player_); }
    void StopPlayer() override { fluid_player_stop(player_); }

    bool PlayerAtEnd() override {
        if (fluid_player_get_status(player_) == FLUID_PLAYER_DONE) return true;
        return fluid_player_get_current_tick(player_) >= fluid_player_get_total_ticks(player_);
    }

    void Render(float* samples, int frames) override {
        fluid_synth_write_float(synth_, frames, samples, 0, 2, samples, 1, 2);
    }

    void AllSoundsOff() override { fluid_synth_all_sounds_off(synth_, -1); }
    void AllNotesOff() override { fluid_synth_all_notes_off(synth_, -1); }
    void Reset() override { fluid_synth_system_reset(synth_); }
    int ActiveVoices() override { return fluid_synth_get_active_voice_count(synth_); }

private:
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    fluid_player_t* player_ = nullptr;
};

std::unique_ptr<sound::Synth> Open(int rate, const std::string& soundfont, std::string& error) {
    auto synth = std::make_unique<FluidSynth>();
    if (!synth->Open(rate, soundfont, error)) return nullptr;
    return synth;
}

const sound::SynthModule synthesiser{Open};

}  // namespace
}  // namespace pf::fluidsynth

MORIVEL_MODULE_ENTRY(fluidsynth, pf::fluidsynth::synthesiser)
