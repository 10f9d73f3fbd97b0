// The MIDI sequencer: the synthesiser's player driven by the samples it
// renders, on the program's thread, writing into the mixer's stream ahead of
// the output.
#include "platform/core/sound/sequencer.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/sound/mixer.h"
#include "platform/core/sound/service.h"
#include "platform/core/sound/synth.h"
#include "platform/core/system/options.h"
#include "platform/mci.h"

namespace pf::sound {
namespace {

constexpr int Block = 64;         // the synthesiser's own block
constexpr int TailSeconds = 5;    // released notes ring out at most this long

std::unique_ptr<Synth> synth;
bool fontFailed = false;
int synthRate = 0;
bool player = false;              // a piece is open
std::vector<std::uint8_t> piece;  // the open file's bytes

bool playing = false;    // the mode the device reports
bool atEnd = false;      // the position is the end of the piece
bool ended = false;      // the piece has ended; waiting for the output to get there
std::uint64_t endAt = 0;  // stream frame of the end
bool tails = false;      // notes still ringing after an end or stop
std::uint64_t sincePlay = 0, tailFrames = 0;
void (*endHandler)() = nullptr;
float chunk[Block * 2];

bool SynthReady() {
    if (synth && synthRate == MixRate()) return true;
    if (fontFailed) return false;
    CloseMusic();
    std::string error;
    synth = OpenSynth(MixRate(), CurrentOptions().soundfont, error);
    if (!synth) {
        std::fprintf(stderr, "%s: %s; MIDI music is off\n", pf::ProgramName(), error.c_str());
        fontFailed = true;
        return false;
    }
    synthRate = MixRate();
    return true;
}

// A player at the start of the piece. (The player's own seek to tick 0 would
// drop the notes that start at tick 0.)
bool NewPlayer() {
    player = synth->NewPlayer(piece);
    return player;
}

void Silence() {
    synth->AllSoundsOff();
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
    synth->DropPlayer();
    player = false;
    synth->Reset();  // programs and controllers back for the next piece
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
    synth->Play();
}

void StopSequence() {
    if (!player) return;
    bool sounding = playing || tails;
    if (playing && !ended) synth->StopPlayer();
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
        synth->Render(chunk, n);
        WriteStream(chunk, n);
        if (playing && !ended) {
            sincePlay += std::uint64_t(n);
            if (sincePlay >= Block && synth->PlayerAtEnd()) {
                ended = true;
                endAt = StreamWritten();
                synth->StopPlayer();
                synth->AllNotesOff();
                tails = true;
                tailFrames = 0;
            }
        } else if (tails) {
            tailFrames += std::uint64_t(n);
            if (synth->ActiveVoices() == 0 ||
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
    player = false;
    synth.reset();
    synthRate = 0;
    fontFailed = false;
    playing = ended = atEnd = tails = false;
}

}  // namespace pf::sound
