// The simple sound player: one sound at a time on its own voice of the mixer.
#include "platform/playsound.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/core/sound/mixer.h"
#include "platform/core/sound/service.h"
#include "platform/core/system/backend.h"
#include "platform/core/system/run_rules.h"
#include "platform/system.h"

namespace pf {
namespace {

// Plays one WAVE sound at a time on a mixer voice that is kept for reuse. A call first stops the
// previous sound, then copies an image from memory or a file into a Sound, has Parse find the
// samples inside those bytes and starts the voice on them; a generated tone stands in when no
// image can be used. The voice is given pointers into the Sound, so playing holds it while it may
// be heard, and Stop hands it to sound::Retire instead of freeing it directly.
constexpr std::size_t MaxImageBytes = std::size_t(256) << 20;

// source.data points into bytes, so bytes must not grow or be reassigned once Parse or
// DefaultSound has set the source.
struct Sound {
    std::vector<std::uint8_t> bytes;
    sound::VoiceSource source;
    std::uint32_t rate = 0;
};

// The voice number is valid only while voiceSession equals sound::Session(); closing the output
// resets the mixer and raises the session.
int voice = -1;
std::uint32_t voiceSession = 0;
std::shared_ptr<const Sound> playing;

std::uint32_t Le32(const std::uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | std::uint32_t(p[3]) << 24; }
std::uint16_t Le16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

// A RIFF WAVE image's PCM format and samples, found by walking its chunks.
bool Parse(Sound& s) {
    const std::uint8_t* b = s.bytes.data();
    std::size_t size = s.bytes.size();
    if (size < 12 || std::memcmp(b, "RIFF", 4) || std::memcmp(b + 8, "WAVE", 4)) return false;
    // The RIFF size leaves out the first eight bytes, hence + 8. Taking the smaller bound ignores
    // bytes after the RIFF chunk and copes with a header that claims too much.
    std::size_t end = std::min<std::size_t>(size, std::size_t(Le32(b + 4)) + 8);
    bool haveFormat = false;
    const std::uint8_t* data = nullptr;
    std::uint32_t dataSize = 0;
    for (std::size_t at = 12; at + 8 <= end;) {
        std::uint32_t length = Le32(b + at + 4);
        const std::uint8_t* body = b + at + 8;
        // The loop condition guarantees at + 8 <= end, so this subtraction cannot wrap.
        if (length > end - at - 8) return false;
        if (!std::memcmp(b + at, "fmt ", 4) && length >= 16) {
            if (Le16(body) != 1) return false;
            s.source.channels = std::uint8_t(Le16(body + 2));
            s.rate = Le32(body + 4);
            s.source.bits = std::uint8_t(Le16(body + 14));
            haveFormat = true;
        } else if (!std::memcmp(b + at, "data", 4)) {
            data = body;
            dataSize = length;
        }
        // Chunks are padded to an even length: one of 5 bytes advances by 8 + 5 + 1 = 14.
        at += 8 + std::size_t(length) + (length & 1);
    }
    if (!haveFormat || !data || (s.source.channels != 1 && s.source.channels != 2) ||
        (s.source.bits != 8 && s.source.bits != 16) || s.rate < 100 || s.rate > 200000)
        return false;
    s.source.data = data;
    // An incomplete last frame is dropped: 1003 bytes of 16-bit stereo, at 4 bytes a frame, give
    // 250 frames.
    s.source.frames = dataSize / (s.source.channels * s.source.bits / 8u);
    return s.source.frames > 0;
}

bool ReadFile(const char* name, std::vector<std::uint8_t>& bytes) {
    std::FILE* f = OpenStream(name, "rb");
    if (!f) return false;
    std::uint8_t buffer[65536];
    std::size_t n;
    bool ok = true;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        // Tested before the insert, so bytes never grows past the limit. On failure the part
        // already read stays in bytes, and the caller clears it.
        if (bytes.size() + n > MaxImageBytes) {
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    // fread returns 0 both at the end and on an error; ferror tells them apart.
    ok = ok && !std::ferror(f);
    std::fclose(f);
    return ok;
}

std::shared_ptr<Sound> DefaultSound() {
    auto s = std::make_shared<Sound>();
    std::vector<std::int16_t> tone = sound::BeepTone(sound::MixRate(), 0xFFFFFFFF);
    s->bytes.resize(tone.size() * 2);
    std::memcpy(s->bytes.data(), tone.data(), s->bytes.size());
    s->source = sound::VoiceSource{s->bytes.data(), std::uint32_t(tone.size()), 1, 16};
    s->rate = std::uint32_t(sound::MixRate());
    return s;
}

void Stop() {
    // After a session change the number may belong to another user's voice, so only the memory is
    // given up then.
    if (voice >= 0 && voiceSession == sound::Session()) {
        sound::StopVoice(voice);
        sound::SetVoiceSource(voice, sound::VoiceSource{});
    }
    sound::Retire(std::move(playing));
    playing.reset();
}

}  // namespace

BOOL sndPlaySound(const char* name, UINT flags) {
    if (!sound::OutputReady()) return FALSE;
    sound::Service();
    Stop();
    if (!name) return TRUE;
    auto s = std::make_shared<Sound>();
    if (flags & SND_MEMORY) {
        const auto* image = reinterpret_cast<const std::uint8_t*>(name);
        // The image's extent is what its RIFF header says.
        if (!std::memcmp(image, "RIFF", 4)) {
            std::size_t size = std::min<std::size_t>(std::size_t(Le32(image + 4)) + 8, MaxImageBytes);
            s->bytes.assign(image, image + size);
        }
    } else if (!ReadFile(name, s->bytes)) {
        s->bytes.clear();
    }
    if (!Parse(*s)) {
        if (flags & SND_NODEFAULT) return FALSE;
        s = DefaultSound();
    }
    if (voice < 0 || voiceSession != sound::Session()) {
        voice = sound::CreateVoice();
        voiceSession = sound::Session();
    }
    if (voice < 0) return FALSE;
    sound::SetVoiceSource(voice, s->source);
    sound::SetVoiceRate(voice, s->rate);
    sound::SetVoiceGain(voice, 1, 1);
    sound::SetVoicePosition(voice, 0);
    sound::PlayVoice(voice, false);
    playing = s;
    if (flags & SND_ASYNC) return TRUE;
    // Until it has played, with a bound in case the output stops taking frames.
    std::uint64_t limitMs = std::uint64_t(s->source.frames) * 1000u / s->rate + 2000u;
    for (std::uint64_t waited = 0; waited < limitMs; waited += 5) {
        sound::Service();
        if (!sound::VoicePlaying(voice)) break;
        RunSleep(5);
    }
    sound::Service();
    return TRUE;
}

}  // namespace pf
