// The software mixer. See mixer.h for how the program's thread and Render
// share the voices without locks.
#include "platform/core/sound/mixer.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "platform/cpu.h"

namespace pf::sound {
namespace {

constexpr std::uint64_t One = std::uint64_t(1) << 32;  // a frame in 32.32 positions
// The power of two lets a mask turn an ever-growing frame count into a slot: frame 32770 lands in
// slot 2.
constexpr int StreamCapacity = 32768;                  // frames, a power of two

// The state the program's thread wants a voice in.
struct Wanted {
    // The record crosses to Render by memcpy through 64-bit words, so its fields must stay
    // trivially copyable.
    const std::uint8_t* data = nullptr;
    std::uint32_t frames = 0;
    std::uint8_t channels = 1, bits = 16;
    bool playing = false, looping = false;
    std::uint32_t playSerial = 0;  // one more at every play
    std::uint32_t jumpSerial = 0;  // one more at every position change
    std::uint32_t jumpFrame = 0;
    float gainLeft = 1, gainRight = 1;
    std::uint64_t step = One;  // source frames per output frame, 32.32
};
constexpr int WantedWords = (sizeof(Wanted) + 7) / 8;

struct alignas(64) Control {
    std::atomic<std::uint32_t> version{0};  // odd while being written
    std::atomic<std::uint64_t> words[WantedWords] = {};
    // Render's reports.
    std::atomic<std::uint32_t> position{0};
    std::atomic<std::uint32_t> endedSerial{0};
    std::atomic<std::uint32_t> jumpAck{0};
};

// ---- Shared ----
Control controls[MaxVoices];
std::atomic<std::uint64_t> dirty[MaxVoices / 64];
std::atomic<std::uint64_t> renders{0};
std::atomic<int> rampFrames{110};

float stream[StreamCapacity * 2];
// Counts of frames since the last reset, not slots: write minus read is what waits. Apart from
// ResetMixer, the program's thread stores streamWrite and streamDropTo, and Render stores
// streamRead.
std::atomic<std::uint64_t> streamWrite{0}, streamRead{0}, streamDropTo{0};
std::atomic<bool> streamExpected{false};
std::atomic<std::uint32_t> streamUnderruns{0};

// ---- The program's thread ----
int mixRate = 44100;
bool sameThread = true;
Wanted wanted[MaxVoices];
bool taken[MaxVoices];
struct Pending {
    int voice;
    std::uint64_t at;
};
std::vector<Pending> pendingFree;

// The version goes from, say, 4 to 5 while the words change and to 6 once they are complete, so a
// reader can tell a whole copy from a torn one. The dirty bit comes last: Render clears it when it
// looks, so a bit set earlier could be spent on a half-written record and the change be missed.
void Publish(int v) {
    Control& c = controls[v];
    std::uint32_t version = c.version.load(std::memory_order_relaxed);
    c.version.store(version + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    std::uint64_t words[WantedWords] = {};
    std::memcpy(words, &wanted[v], sizeof(Wanted));
    for (int i = 0; i < WantedWords; ++i) c.words[i].store(words[i], std::memory_order_relaxed);
    c.version.store(version + 2, std::memory_order_release);
    dirty[v / 64].fetch_or(std::uint64_t(1) << (v % 64));
}

bool Valid(int v) { return v >= 0 && v < MaxVoices && taken[v]; }

// ---- Render's side ----
enum class Phase : std::uint8_t { Idle, Running, Stopping, Jumping };

struct Live {
    Wanted w;
    bool known = false;
    Phase phase = Phase::Idle;
    std::uint64_t pos = 0;
    float gainLeft = 0, gainRight = 0;  // now
    float targetLeft = 0, targetRight = 0, deltaLeft = 0, deltaRight = 0;
    int ramp = 0;  // frames left of the glide to the target
    std::uint64_t stopAt = 0;  // where a stop came: the position while and after it fades
    bool listed = false;
    std::uint32_t endedSerial = 0, jumpSerial = 0;
};
Live live[MaxVoices];
int active[MaxVoices];
int activeCount = 0;
int voicesUsed = 0;  // voices at or past this have not been made since the last reset
float mix[MaxRenderFrames * 2];

// Fails when the version is odd or has moved during the copy, and leaves out untouched then. There
// is one attempt only, since Render must not wait for the writer.
bool ReadWanted(int v, Wanted& out) {
    Control& c = controls[v];
    std::uint32_t before = c.version.load(std::memory_order_acquire);
    if (before & 1) return false;
    std::uint64_t words[WantedWords];
    for (int i = 0; i < WantedWords; ++i) words[i] = c.words[i].load(std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_acquire);
    if (c.version.load(std::memory_order_relaxed) != before) return false;
    std::memcpy(&out, words, sizeof(Wanted));
    return true;
}

// After a one-shot ends, its record still says playing. With playSerial and endedSerial both 3 the
// voice stays quiet through later gain or rate changes; the next play makes playSerial 4 and the
// voice can start.
bool WantsToPlay(const Live& l) {
    return l.w.playing && l.w.playSerial != l.endedSerial && l.w.data && l.w.frames;
}

// Sets out from the gain of the moment, so a glide under way can be turned round without a step in
// the sound. From 0 to 0.55 over 110 frames the delta is 0.005. At least one frame is used, which
// keeps the division from being by zero.
void Glide(Live& l, float left, float right, int frames) {
    l.targetLeft = left;
    l.targetRight = right;
    l.ramp = std::max(frames, 1);
    l.deltaLeft = (left - l.gainLeft) / float(l.ramp);
    l.deltaRight = (right - l.gainRight) / float(l.ramp);
}

void List(int v) {
    if (live[v].listed) return;
    live[v].listed = true;
    active[activeCount++] = v;
}

// A play from the sample's start begins at full gain with its first frame (a
// click keeps its peak); one from inside the sample fades in.
void Start(Live& l) {
    l.phase = Phase::Running;
    if (l.pos == 0) {
        l.gainLeft = l.w.gainLeft;
        l.gainRight = l.w.gainRight;
        l.deltaLeft = l.deltaRight = 0;
        l.ramp = 0;
        return;
    }
    l.gainLeft = l.gainRight = 0;
    Glide(l, l.w.gainLeft, l.w.gainRight, rampFrames.load(std::memory_order_relaxed));
}

// The position Render reports: a stopped voice's stays where the stop came.
std::uint32_t ShownPosition(const Live& l) {
    return std::uint32_t((l.phase == Phase::Stopping ? l.stopAt : l.pos) >> 32);
}

void Jump(int v) {
    Live& l = live[v];
    l.pos = std::uint64_t(l.w.jumpFrame) << 32;
    // A target at or past the end becomes the start: frame 500 of a 400-frame sample gives 0.
    if (l.w.frames && (l.pos >> 32) >= l.w.frames) l.pos = 0;
    controls[v].position.store(std::uint32_t(l.pos >> 32), std::memory_order_relaxed);
    // Released after the position is stored, so a VoicePosition that sees this acknowledgement
    // cannot still read the position from before the jump.
    controls[v].jumpAck.store(l.jumpSerial, std::memory_order_release);
}

void Reconcile(int v, const Wanted& n) {
    Live& l = live[v];
    bool sourceChanged = !l.known || n.data != l.w.data || n.frames != l.w.frames ||
                         n.channels != l.w.channels || n.bits != l.w.bits;
    bool gainChanged = n.gainLeft != l.w.gainLeft || n.gainRight != l.w.gainRight;
    l.known = true;
    l.w = n;
    int r = rampFrames.load(std::memory_order_relaxed);
    if (sourceChanged) {
        if (!n.data || !n.frames) {
            l.phase = Phase::Idle;  // the memory may be gone: no glide over it
            l.gainLeft = l.gainRight = 0;
            l.ramp = 0;
        }
        if (n.frames && (l.pos >> 32) >= n.frames) l.pos = 0;
        if (n.frames && (l.stopAt >> 32) >= n.frames) l.stopAt = 0;
    }
    if (n.jumpSerial != l.jumpSerial) {
        l.jumpSerial = n.jumpSerial;
        if (l.phase == Phase::Idle) {
            Jump(v);
        } else {
            l.phase = Phase::Jumping;  // fade out, move, fade back in
            Glide(l, 0, 0, r);
        }
    }
    bool play = WantsToPlay(l);
    switch (l.phase) {
    case Phase::Idle:
        if (play) Start(l);
        break;
    case Phase::Running:
        if (!play) {
            l.phase = Phase::Stopping;
            l.stopAt = l.pos;
            Glide(l, 0, 0, r);
        } else if (gainChanged) {
            Glide(l, n.gainLeft, n.gainRight, r);
        }
        break;
    case Phase::Stopping:
        if (play) {
            l.phase = Phase::Running;
            Glide(l, n.gainLeft, n.gainRight, r);
        }
        break;
    case Phase::Jumping:
        break;
    }
    if (l.phase != Phase::Idle) List(v);
}

void TakeChanges() {
    for (int word = 0; word < MaxVoices / 64; ++word) {
        // Reads and clears in one step, so a mark set after this stays for the next call instead
        // of being wiped.
        std::uint64_t bits = dirty[word].exchange(0);
        while (bits) {
            int bit = __builtin_ctzll(bits);
            bits &= bits - 1;
            int v = word * 64 + bit;
            Wanted n;
            if (ReadWanted(v, n)) {
                Reconcile(v, n);
            } else {
                // Caught while being written: silent until the writer's mark
                // brings it back, and never played from memory it may have let go.
                live[v].phase = Phase::Idle;
                live[v].known = false;
                live[v].gainLeft = live[v].gainRight = 0;
                live[v].ramp = 0;
            }
        }
    }
}

// A stop's fade is over: silent at the stop's position.
void Halt(Live& l) {
    l.phase = Phase::Idle;
    l.pos = l.stopAt;
    l.gainLeft = l.gainRight = 0;
    l.deltaLeft = l.deltaRight = 0;
    l.ramp = 0;
}

// A jump's fade is over (or the sample ran out under it): the position moves
// and a play that is wanted starts there.
void Land(int v) {
    Live& l = live[v];
    l.gainLeft = l.gainRight = 0;
    l.deltaLeft = l.deltaRight = 0;
    l.ramp = 0;
    Jump(v);
    l.phase = Phase::Idle;
    if (WantsToPlay(l)) Start(l);
}

void GlideDone(int v) {
    Live& l = live[v];
    l.gainLeft = l.targetLeft;
    l.gainRight = l.targetRight;
    l.deltaLeft = l.deltaRight = 0;
    if (l.phase == Phase::Stopping) Halt(l);
    else if (l.phase == Phase::Jumping) Land(v);
}

// A one-shot play reached the end of its sample.
void Ended(int v) {
    Live& l = live[v];
    l.phase = Phase::Idle;
    l.pos = 0;
    l.endedSerial = l.w.playSerial;
    controls[v].position.store(0, std::memory_order_relaxed);
    controls[v].endedSerial.store(l.endedSerial, std::memory_order_release);
}

template <int Channels, int Bits>
inline float SampleAt(const std::uint8_t* data, std::uint32_t frame, int channel) {
    std::size_t index = std::size_t(frame) * Channels + std::size_t(channel);
    if constexpr (Bits == 8) {
        // Unsigned bytes have their silence at 128: 0 gives -1, 128 gives 0 and 255 gives about
        // 0.992.
        return (float(data[index]) - 128.0f) * (1.0f / 128.0f);
    } else {
        std::int16_t s;
        std::memcpy(&s, data + 2 * index, 2);
        return float(s) * (1.0f / 32768.0f);
    }
}

// The fraction of a 32.32 position as a float, from its top 24 bits (a
// signed conversion, which is the fast one).
inline float Fraction(std::uint64_t pos) {
    // 24 bits fit a float exactly, so the result stays below 1. A lower half of 0x80000000 shifts
    // to 8388608 and gives 0.5.
    return float(std::int32_t((std::uint32_t(pos) >> 8))) * (1.0f / 16777216.0f);
}

// n output frames whose source pairs (i, i + 1) all lie inside the sample;
// Glides: the gains move by their deltas each frame.
template <int Channels, int Bits, bool Glides>
void MixFrames(Live& l, float* out, int n) {
    const std::uint8_t* d = l.w.data;
    std::uint64_t pos = l.pos;
    const std::uint64_t step = l.w.step;
    float gl = l.gainLeft, gr = l.gainRight;
    const float dl = l.deltaLeft, dr = l.deltaRight;
    // At the output's own rate and on a whole frame the fraction stays zero throughout, so the
    // samples are taken as they are, without interpolation.
    if (step == One && std::uint32_t(pos) == 0) {
        std::uint32_t i = std::uint32_t(pos >> 32);
        for (int j = 0; j < n; ++j) {
            float a = SampleAt<Channels, Bits>(d, i + std::uint32_t(j), 0);
            float b = Channels == 2 ? SampleAt<Channels, Bits>(d, i + std::uint32_t(j), 1) : a;
            out[2 * j] += a * gl;
            out[2 * j + 1] += b * gr;
            if constexpr (Glides) {
                gl += dl;
                gr += dr;
            }
        }
        pos += std::uint64_t(n) << 32;
    } else {
        for (int j = 0; j < n; ++j) {
            std::uint32_t i = std::uint32_t(pos >> 32);
            float f = Fraction(pos);
            float a0 = SampleAt<Channels, Bits>(d, i, 0), a1 = SampleAt<Channels, Bits>(d, i + 1, 0);
            float a = a0 + (a1 - a0) * f, b = a;
            if constexpr (Channels == 2) {
                float b0 = SampleAt<Channels, Bits>(d, i, 1), b1 = SampleAt<Channels, Bits>(d, i + 1, 1);
                b = b0 + (b1 - b0) * f;
            }
            out[2 * j] += a * gl;
            out[2 * j + 1] += b * gr;
            if constexpr (Glides) {
                gl += dl;
                gr += dr;
            }
            pos += step;
        }
    }
    l.pos = pos;
    l.gainLeft = gl;
    l.gainRight = gr;
}

template <int Channels, int Bits>
void MixRun(Live& l, float* out, int n) {
    // MixVoice has cut n to the ramp, so a gliding run cannot carry the gains past their target.
    if (l.ramp > 0) MixFrames<Channels, Bits, true>(l, out, n);
    else MixFrames<Channels, Bits, false>(l, out, n);
}

// One output frame at the last source frame, whose neighbour is the first
// frame in a loop and the frame itself otherwise.
template <int Channels, int Bits>
void MixLast(Live& l, float* out) {
    const std::uint8_t* d = l.w.data;
    std::uint32_t i = std::uint32_t(l.pos >> 32), next = l.w.looping ? 0 : i;
    float f = Fraction(l.pos);
    float a0 = SampleAt<Channels, Bits>(d, i, 0), a1 = SampleAt<Channels, Bits>(d, next, 0);
    float a = a0 + (a1 - a0) * f, b = a;
    if constexpr (Channels == 2) {
        float b0 = SampleAt<Channels, Bits>(d, i, 1), b1 = SampleAt<Channels, Bits>(d, next, 1);
        b = b0 + (b1 - b0) * f;
    }
    out[0] += a * l.gainLeft;
    out[1] += b * l.gainRight;
    l.gainLeft += l.deltaLeft;
    l.gainRight += l.deltaRight;
    l.pos += l.w.step;
}

template <int Channels, int Bits>
void MixVoice(int v, float* out, int frames) {
    Live& l = live[v];
    const std::uint64_t step = l.w.step, length = std::uint64_t(l.w.frames) << 32;
    int done = 0;
    while (done < frames && l.phase != Phase::Idle) {
        if (l.pos >= length) {
            if (l.w.looping) {
                l.pos %= length;
            } else if (l.phase == Phase::Jumping) {
                Land(v);  // what was fading out is over; a new play starts at once
                continue;
            } else if (l.phase == Phase::Stopping) {
                Halt(l);
                break;
            } else {
                Ended(v);
                break;
            }
        }
        int n = frames - done;
        if (l.ramp > 0) n = std::min(n, l.ramp);
        std::uint64_t last = length - One;
        if (l.pos < last) {
            std::uint64_t room = (last - l.pos + step - 1) / step;
            n = int(std::min<std::uint64_t>(std::uint64_t(n), room));
            MixRun<Channels, Bits>(l, out + 2 * done, n);
        } else {
            n = 1;
            MixLast<Channels, Bits>(l, out + 2 * done);
        }
        done += n;
        if (l.ramp > 0) {
            l.ramp -= n;
            if (l.ramp == 0) GlideDone(v);
        }
    }
}

// The format is chosen once per voice and call, so the loops over the frames hold no test for it.
// SetVoiceSource has already reduced channels to 1 or 2 and bits to 8 or 16.
void MixAny(int v, float* out, int frames) {
    const Wanted& w = live[v].w;
    bool eight = w.bits == 8;
    if (w.channels == 2) eight ? MixVoice<2, 8>(v, out, frames) : MixVoice<2, 16>(v, out, frames);
    else eight ? MixVoice<1, 8>(v, out, frames) : MixVoice<1, 16>(v, out, frames);
}

void MixStream(float* out, int frames) {
    std::uint64_t w = streamWrite.load(std::memory_order_acquire);
    std::uint64_t r = streamRead.load(std::memory_order_relaxed);
    std::uint64_t dropTo = streamDropTo.load(std::memory_order_acquire);
    int done = 0;
    if (dropTo > r) {
        // Fade out what is playing, then skip to what came after the drop.
        int fade = int(std::min<std::uint64_t>({w - r, std::uint64_t(rampFrames.load()), std::uint64_t(frames)}));
        for (int j = 0; j < fade; ++j) {
            // Stays strictly between 1 and 0: a fade of 3 frames uses 3/4, 2/4 and 1/4.
            float g = float(fade - j) / float(fade + 1);
            std::size_t at = std::size_t((r + std::uint64_t(j)) & (StreamCapacity - 1)) * 2;
            out[2 * j] += stream[at] * g;
            out[2 * j + 1] += stream[at + 1] * g;
        }
        r = std::max(r + std::uint64_t(fade), dropTo);
        done = fade;
    }
    // The drop mark is loaded after w, so it can lie past w when a write and a discard came in
    // between. The test keeps the unsigned difference from turning into a huge count.
    int n = int(std::min<std::uint64_t>(w > r ? w - r : 0, std::uint64_t(frames - done)));
    for (int j = 0; j < n; ++j) {
        std::size_t at = std::size_t((r + std::uint64_t(j)) & (StreamCapacity - 1)) * 2;
        out[2 * (done + j)] += stream[at];
        out[2 * (done + j) + 1] += stream[at + 1];
    }
    r += std::uint64_t(n);
    if (done + n < frames && streamExpected.load(std::memory_order_relaxed))
        streamUnderruns.fetch_add(1, std::memory_order_relaxed);
    // Hands the read slots back to the writer; released last, so StreamSpace cannot offer a slot
    // that is still being read.
    streamRead.store(r, std::memory_order_release);
}

inline std::int16_t Saturate(float x) {
    float v = x * 32768.0f;
    v = v < -32768.0f ? -32768.0f : v > 32767.0f ? 32767.0f : v;
    return std::int16_t(std::nearbyint(v));
}

// The mix to 16 bits, rounded to nearest and saturated (never wrapped around).
void Convert(const float* in, std::int16_t* out, int samples) {
    int i = 0;
    const __m128 scale = _mm_set1_ps(32768.0f), low = _mm_set1_ps(-32768.0f), high = _mm_set1_ps(32767.0f);
    for (; i + 8 <= samples; i += 8) {
        __m128 a = _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_loadu_ps(in + i), scale), low), high);
        __m128 b = _mm_min_ps(_mm_max_ps(_mm_mul_ps(_mm_loadu_ps(in + i + 4), scale), low), high);
        __m128i packed = _mm_packs_epi32(_mm_cvtps_epi32(a), _mm_cvtps_epi32(b));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), packed);
    }
    for (; i < samples; ++i) out[i] = Saturate(in[i]);
}

void RenderBlock(std::int16_t* out, int frames) {
    std::fill(mix, mix + 2 * frames, 0.0f);
    TakeChanges();
    int kept = 0;
    for (int k = 0; k < activeCount; ++k) {
        int v = active[k];
        MixAny(v, mix, frames);
        if (live[v].phase == Phase::Idle) {
            live[v].listed = false;
        } else {
            active[kept++] = v;
        }
        controls[v].position.store(ShownPosition(live[v]), std::memory_order_relaxed);
    }
    activeCount = kept;
    MixStream(mix, frames);
    Convert(mix, out, 2 * frames);
}

}  // namespace

// A change not yet taken counts as sound even if it turns out to start nothing, so a play just
// published is not overlooked.
bool MixerSilent() {
    if (activeCount) return false;
    for (const auto& word : dirty)
        if (word.load(std::memory_order_relaxed)) return false;
    return streamWrite.load(std::memory_order_acquire) == streamRead.load(std::memory_order_relaxed);
}

// ---- The program's thread ----

void SetMixRate(int rate) {
    mixRate = rate > 0 ? rate : 44100;
    // 44100 / 400 gives 110 frames; the floor of 16 takes over below 6400 Hz.
    rampFrames.store(std::max(mixRate / 400, 16));  // 2.5 ms
}

int MixRate() { return mixRate; }

void SetRenderOnProgramThread(bool yes) { sameThread = yes; }
bool RenderOnProgramThread() { return sameThread; }

int CreateVoice() {
    std::uint64_t now = RenderCount();
    for (auto it = pendingFree.begin(); it != pendingFree.end();) {
        // A voice let go at count 7 is reusable at 9. A render already running then brings the
        // count to 8, so only the one after it is sure to have begun with the change published.
        if (now >= it->at + 2) {
            taken[it->voice] = false;
            it = pendingFree.erase(it);
        } else {
            ++it;
        }
    }
    for (int v = 0; v < MaxVoices; ++v) {
        if (taken[v]) continue;
        taken[v] = true;
        if (v >= voicesUsed) voicesUsed = v + 1;
        Wanted& w = wanted[v];
        // Serials go on counting so that nothing of an earlier owner is taken for this one's.
        std::uint32_t play = w.playSerial, jump = w.jumpSerial + 1;
        w = Wanted{};
        w.playSerial = play;
        // With jumpFrame back at 0, the raised serial makes Render move the voice to its start,
        // and VoicePosition answers 0 until it has.
        w.jumpSerial = jump;
        Publish(v);
        return v;
    }
    return -1;
}

void DestroyVoice(int v) {
    if (!Valid(v)) return;
    Wanted& w = wanted[v];
    w.data = nullptr;
    w.frames = 0;
    w.playing = false;
    Publish(v);
    if (sameThread) taken[v] = false;
    else pendingFree.push_back(Pending{v, RenderCount()});  // taken until the renders have passed
}

// Null data forces the frame count to 0, which Render takes as nothing to play. The position is
// not reset here; Render starts over at 0 only if it lies outside the new sample.
void SetVoiceSource(int v, const VoiceSource& s) {
    if (!Valid(v)) return;
    Wanted& w = wanted[v];
    w.data = s.data;
    w.frames = s.data ? s.frames : 0;
    w.channels = s.channels == 2 ? 2 : 1;
    w.bits = s.bits == 8 ? 8 : 16;
    Publish(v);
}

void PlayVoice(int v, bool looping) {
    if (!Valid(v)) return;
    Wanted& w = wanted[v];
    if (!VoicePlaying(v)) ++w.playSerial;  // a play already running keeps going
    w.playing = true;
    w.looping = looping;
    Publish(v);
}

// VoicePlaying turns false at once, while Render still reads the sample for the length of the
// fade.
void StopVoice(int v) {
    if (!Valid(v)) return;
    wanted[v].playing = false;
    Publish(v);
}

void SetVoicePosition(int v, std::uint32_t frame) {
    if (!Valid(v)) return;
    ++wanted[v].jumpSerial;
    wanted[v].jumpFrame = frame;
    Publish(v);
}

void SetVoiceGain(int v, float left, float right) {
    if (!Valid(v)) return;
    wanted[v].gainLeft = left;
    wanted[v].gainRight = right;
    Publish(v);
}

void SetVoiceRate(int v, std::uint32_t hz) {
    if (!Valid(v)) return;
    // 22050 Hz at an output of 44100 gives half of One. The rate is fixed into the step here, so a
    // later SetMixRate does not alter it. The minimum of 1 covers 0 Hz, as MixVoice divides by the
    // step.
    std::uint64_t step = (std::uint64_t(hz) << 32) / std::uint64_t(mixRate);
    wanted[v].step = std::max<std::uint64_t>(step, 1);
    Publish(v);
}

bool VoicePlaying(int v) {
    if (!Valid(v) || !wanted[v].playing) return false;
    return controls[v].endedSerial.load(std::memory_order_acquire) != wanted[v].playSerial;
}

std::uint32_t VoicePosition(int v) {
    if (!Valid(v)) return 0;
    // Until Render has applied the latest jump, the requested frame is the answer, so a caller
    // reads back what it just set.
    if (controls[v].jumpAck.load(std::memory_order_acquire) != wanted[v].jumpSerial)
        return wanted[v].jumpFrame;
    return controls[v].position.load(std::memory_order_relaxed);
}

std::uint64_t RenderCount() { return renders.load(); }

// Both sides' serials return to 0 together; clearing one side alone could make an old play or jump
// look new. The mix rate and the ramp length stay.
void ResetMixer() {
    for (int v = 0; v < voicesUsed; ++v) {
        wanted[v] = Wanted{};
        taken[v] = false;
        live[v] = Live{};
        Control& c = controls[v];
        c.version.store(0);
        for (auto& word : c.words) word.store(0);
        c.position.store(0);
        c.endedSerial.store(0);
        c.jumpAck.store(0);
    }
    for (auto& word : dirty) word.store(0);
    pendingFree.clear();
    activeCount = 0;
    voicesUsed = 0;
    streamWrite.store(0);
    streamRead.store(0);
    streamDropTo.store(0);
    streamExpected.store(false);
    streamUnderruns.store(0);
}

std::uint64_t StreamWritten() { return streamWrite.load(std::memory_order_relaxed); }
std::uint64_t StreamRead() { return streamRead.load(std::memory_order_acquire); }

int StreamSpace() {
    std::uint64_t used = streamWrite.load(std::memory_order_relaxed) - streamRead.load(std::memory_order_acquire);
    return StreamCapacity - int(std::min<std::uint64_t>(used, StreamCapacity));
}

void WriteStream(const float* frames, int count) {
    // What does not fit is left out without a report, so a caller that must keep every frame asks
    // StreamSpace first.
    count = std::min(count, StreamSpace());
    std::uint64_t w = streamWrite.load(std::memory_order_relaxed);
    for (int j = 0; j < count; ++j) {
        std::size_t at = std::size_t((w + std::uint64_t(j)) & (StreamCapacity - 1)) * 2;
        stream[at] = frames[2 * j];
        stream[at + 1] = frames[2 * j + 1];
    }
    streamWrite.store(w + std::uint64_t(count), std::memory_order_release);
}

// Only a mark is set, since Render owns the read count. Until the next Render the dropped frames
// still take up space in StreamSpace.
void DiscardStream() { streamDropTo.store(streamWrite.load(std::memory_order_relaxed), std::memory_order_release); }
void SetStreamExpected(bool expected) { streamExpected.store(expected, std::memory_order_relaxed); }
std::uint32_t StreamUnderruns() { return streamUnderruns.load(std::memory_order_relaxed); }

// ---- The output ----

void Render(std::int16_t* out, int frames) {
    while (frames > 0) {
        int n = std::min(frames, MaxRenderFrames);
        RenderBlock(out, n);
        out += 2 * n;
        frames -= n;
    }
    // Counted once per call, however many blocks it took, and after the last of them, so a higher
    // count means that call has finished with the sample memory.
    renders.fetch_add(1);
}

void GainsFor(long volume, long pan, float& left, float& right) {
    volume = std::clamp(volume, -10000L, 0L);
    pan = std::clamp(pan, -10000L, 10000L);
    // 2000 hundredths are a factor of ten: -2000 gives 0.1 and 0 gives 1. The lowest value is made
    // exact silence instead of the 0.00001 the formula would give.
    auto gain = [](long hundredths) {
        return hundredths <= -10000 ? 0.0f : float(std::pow(10.0, double(hundredths) / 2000.0));
    };
    float base = gain(volume);
    // Pan only lowers the side it moves away from: at full volume, a pan of 2000 gives left 0.1
    // and right 1.
    left = base * (pan > 0 ? gain(-pan) : 1.0f);
    right = base * (pan < 0 ? gain(pan) : 1.0f);
}

}  // namespace pf::sound
