// The MIDI sequencer: FluidSynth's player driven by the samples it renders,
// on the program's thread, writing into the mixer's stream ahead of the output.
#include "platform/core/sound/sequencer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdio>

#include "platform/core/sound/mixer.h"
#include "platform/core/sound/service.h"
#include "platform/mci.h"
#include "platform/run.h"

namespace pf::sound {
namespace {

constexpr int Block = 64;         // the synthesiser's own block
constexpr int TailSeconds = 5;    // released notes ring out at most this long

fluid_settings_t* settings = nullptr;
fluid_synth_t* synth = nullptr;
bool fontFailed = false;
int synthRate = 0;
fluid_player_t* player = nullptr;
std::vector<std::uint8_t> piece;  // the open file's bytes

bool playing = false;    // the mode the device reports
bool atEnd = false;      // the position is the end of the piece
bool ended = false;      // the piece has ended; waiting for the output to get there
std::uint64_t endAt = 0;  // stream frame of the end
bool tails = false;      // notes still ringing after an end or stop
std::uint64_t sincePlay = 0, tailFrames = 0;
void (*endHandler)() = nullptr;
float chunk[Block * 2];

void Log(int level, const char* message, void*) {
    if (level <= FLUID_WARN) std::fprintf(stderr, "morivel: fluidsynth: %s\n", message);
}

bool SynthReady() {
    if (synth && synthRate == MixRate()) return true;
    if (fontFailed) return false;
    CloseMusic();
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, Log, nullptr);
    settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", double(MixRate()));
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);  // one thread uses it
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setnum(settings, "synth.gain", 0.5);
    synth = settings ? new_fluid_synth(settings) : nullptr;
    const std::string& font = CurrentOptions().soundfont;
    if (!synth || fluid_synth_sfload(synth, font.c_str(), 1) == FLUID_FAILED) {
        std::fprintf(stderr, "morivel: cannot load the soundfont %s; MIDI music is off\n", font.c_str());
        fontFailed = true;
        CloseMusic();
        fontFailed = true;
        return false;
    }
    synthRate = MixRate();
    return true;
}

bool PlayerAtEnd() {
    if (fluid_player_get_status(player) == FLUID_PLAYER_DONE) return true;
    return fluid_player_get_current_tick(player) >= fluid_player_get_total_ticks(player);
}

// A player at the start of the piece. (The player's own seek to tick 0 would
// drop the notes that start at tick 0.)
bool NewPlayer() {
    if (player) delete_fluid_player(player);
    player = new_fluid_player(synth);
    // The player copies the bytes; they are parsed at its first block.
    if (!player || fluid_player_add_mem(player, piece.data(), piece.size()) != FLUID_OK) {
        if (player) delete_fluid_player(player);
        player = nullptr;
        return false;
    }
    fluid_player_set_loop(player, 1);
    return true;
}

void Silence() {
    fluid_synth_all_sounds_off(synth, -1);
    DiscardStream();
    tails = false;
    SetStreamExpected(false);
}

}  // namespace

DWORD OpenSequence(std::vector<std::uint8_t> bytes) {
    CloseSequence();
    if (bytes.size() < 14 || !std::equal(bytes.begin(), bytes.begin() + 4, "MThd")) return MCIERR_INVALID_FILE;
    if (!OutputReady()) return MCIERR_DEVICE_NOT_INSTALLED;
    if (!SynthReady()) return MCIERR_SEQ_NOMIDIPRESENT;
    piece = std::move(bytes);
    if (!NewPlayer()) return MCIERR_INVALID_FILE;
    playing = ended = atEnd = false;
    return 0;
}

void CloseSequence() {
    if (!player) return;
    StopSequence();
    delete_fluid_player(player);
    player = nullptr;
    fluid_synth_system_reset(synth);  // programs and controllers back for the next piece
    playing = ended = atEnd = false;
}

void SeekSequence(bool toEnd) {
    if (!player) return;
    if (playing) StopSequence();  // notes still ringing from an end go on
    atEnd = toEnd;
    if (!toEnd) NewPlayer();
}

void PlaySequence() {
    if (!player || playing) return;
    playing = true;
    sincePlay = 0;
    if (atEnd) {  // nothing left to play: the end is reached at once
        ended = true;
        endAt = StreamWritten();
        return;
    }
    ended = false;
    fluid_player_play(player);
}

void StopSequence() {
    if (!player) return;
    bool sounding = playing || tails;
    if (playing && !ended) fluid_player_stop(player);
    playing = ended = false;
    if (sounding) Silence();
}

bool SequencePlaying() { return player && playing; }
void SetSequenceEnd(void (*handler)()) { endHandler = handler; }

void FillMusic(std::uint64_t upTo) {
    if (!synth) return;
    bool producing = (playing && !ended) || tails;
    while (producing && StreamWritten() < upTo && StreamSpace() > 0) {
        std::uint64_t w = StreamWritten();
        // Blocks aligned to the stream, so that where an end falls does not
        // depend on how the output asked for frames.
        int n = Block - int(w % Block);
        n = int(std::min<std::uint64_t>({std::uint64_t(n), upTo - w, std::uint64_t(StreamSpace())}));
        fluid_synth_write_float(synth, n, chunk, 0, 2, chunk, 1, 2);
        WriteStream(chunk, n);
        if (playing && !ended) {
            sincePlay += std::uint64_t(n);
            if (sincePlay >= Block && PlayerAtEnd()) {
                ended = true;
                endAt = StreamWritten();
                fluid_player_stop(player);
                fluid_synth_all_notes_off(synth, -1);
                tails = true;
                tailFrames = 0;
            }
        } else if (tails) {
            tailFrames += std::uint64_t(n);
            if (fluid_synth_get_active_voice_count(synth) == 0 ||
                tailFrames >= std::uint64_t(TailSeconds) * std::uint64_t(MixRate()))
                tails = false;
        }
        producing = (playing && !ended) || tails;
    }
    SetStreamExpected(producing);
}

void MusicHeard() {
    if (!ended || StreamRead() < endAt) return;
    ended = false;
    playing = false;
    atEnd = true;
    if (endHandler) endHandler();
}

bool MusicStreaming() { return synth && ((playing && !ended) || tails); }

void CloseMusic() {
    if (player) delete_fluid_player(player);
    player = nullptr;
    if (synth) delete_fluid_synth(synth);
    synth = nullptr;
    if (settings) delete_fluid_settings(settings);
    settings = nullptr;
    synthRate = 0;
    fontFailed = false;
    playing = ended = atEnd = tails = false;
}

}  // namespace pf::sound
