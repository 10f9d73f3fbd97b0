// The MIDI sequencer: the piece's events handed to the synthesiser by the
// samples it renders, on the program's thread, writing into the mixer's
// stream ahead of the output.
#include "platform/core/sound/sequencer.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/sound/midi_file.h"
#include "platform/core/sound/mixer.h"
#include "platform/core/sound/service.h"
#include "platform/core/sound/synth.h"
#include "platform/core/system/options.h"
#include "platform/mci.h"

namespace pf::sound {
namespace {

constexpr int Block = 64;         // the synthesiser's own block
constexpr int TailSeconds = 5;    // released notes ring out at most this long
constexpr std::uint32_t DefaultTempo = 500000;  // microseconds a quarter note: 120 a minute

std::unique_ptr<Synth> synth;
bool fontFailed = false;
int synthRate = 0;
bool pieceOpen = false;
MidiPiece piece;

// Where the piece is: the next event, the frames played, and the tempo with
// the tick and frame where it began.
std::size_t cursor = 0;
std::uint64_t position = 0;
std::uint32_t tempo = DefaultTempo, tempoTick = 0;
double tempoFrame = 0;

bool playing = false;    // the mode the device reports
bool atEnd = false;      // the position is the end of the piece
bool ended = false;      // the piece has ended; waiting for the output to get there
std::uint64_t endAt = 0;  // stream frame of the end
bool tails = false;      // notes still ringing after an end or stop
std::uint64_t tailFrames = 0;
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

void Rewind() {
    cursor = 0;
    position = 0;
    tempo = DefaultTempo;
    tempoTick = 0;
    tempoFrame = 0;
}

// The frame of the piece at which a tick falls, by the tempo in force.
double FrameOf(std::uint32_t tick) {
    return tempoFrame + double(tick - tempoTick) * double(tempo) * double(synthRate) /
                            (double(piece.division) * 1e6);
}

// The events due by the block that starts now, within the block's share.
void HandOn() {
    int events = 0, notes = 0, exclusives = 0;
    while (cursor < piece.events.size() && events < EventsPerBlock) {
        const MidiEvent& e = piece.events[cursor];
        if (FrameOf(e.tick) > double(position)) return;
        bool noteOn = (e.status & 0xF0) == 0x90 && e.data2 > 0;
        if (noteOn && notes == NotesPerBlock) return;
        if (e.status == 0xF0 && exclusives == ExclusivesPerBlock) return;
        ++cursor;
        ++events;
        notes += noteOn;
        exclusives += e.status == 0xF0;
        if (e.status == 0xFF) {
            tempoFrame = FrameOf(e.tick);
            tempoTick = e.tick;
            tempo = e.value;
        } else if (e.status == 0xF0) {
            synth->SendExclusive(piece.sysex.data() + e.value, e.size);
        } else {
            synth->Send(e.status, e.data1, e.data2);
        }
    }
}

bool PieceDone() {
    return cursor == piece.events.size() && double(position) >= FrameOf(piece.endTick);
}

void Silence() {
    synth->AllSoundsOff();
    DiscardStream();
    tails = false;
    SetStreamExpected(false);
}

}  // namespace

DWORD OpenSequence(const std::vector<std::uint8_t>& bytes) {
    CloseSequence();
    MidiPiece read;
    if (!ReadMidiFile(bytes, read)) return MCIERR_INVALID_FILE;
    if (!OutputReady()) return MCIERR_DEVICE_NOT_INSTALLED;
    if (!SynthReady()) return MCIERR_SEQ_NOMIDIPRESENT;
    piece = std::move(read);
    synth->StartPiece();
    pieceOpen = true;
    Rewind();
    playing = ended = atEnd = false;
    return 0;
}

void CloseSequence() {
    if (!pieceOpen) return;
    StopSequence();
    pieceOpen = false;
    piece = MidiPiece{};
    synth->Reset();  // programs and controllers back for the next piece
    playing = ended = atEnd = false;
}

void SeekSequence(bool toEnd) {
    if (!pieceOpen) return;
    if (playing) StopSequence();  // notes still ringing from an end go on
    atEnd = toEnd;
    if (!toEnd) Rewind();
}

void PlaySequence() {
    if (!pieceOpen || playing) return;
    playing = true;
    if (atEnd) {  // nothing left to play: the end is reached at once
        ended = true;
        endAt = StreamWritten();
        return;
    }
    ended = false;
}

void StopSequence() {
    if (!pieceOpen) return;
    bool sounding = playing || tails;
    playing = ended = false;
    if (sounding) Silence();
}

bool SequencePlaying() { return pieceOpen && playing; }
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
        bool sounding = playing && !ended;
        if (sounding) HandOn();
        synth->Render(chunk, n);
        WriteStream(chunk, n);
        if (sounding) {
            position += std::uint64_t(n);
            if (PieceDone()) {
                ended = true;
                endAt = StreamWritten();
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
    pieceOpen = false;
    piece = MidiPiece{};
    synth.reset();
    synthRate = 0;
    fontFailed = false;
    playing = ended = atEnd = tails = false;
}

}  // namespace pf::sound
