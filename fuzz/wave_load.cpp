// WAVE files on any bytes: the reader, and a sound object made from them,
// from a file next to the program or from a "WAVE" resource, played and
// turned. The first byte chooses the road, the buffer count and the values;
// the rest is the file.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "el/sound/sound.h"
#include "fuzz/support.h"
#include "fuzz/targets.h"
#include "platform/resources.h"

namespace fuzz {

int WaveLoad(const std::uint8_t* data, std::size_t size) {
    StartDisplayOnce();
    static bool soundOpen = false;
    if (!soundOpen) {
        if (elSound::Open() != 1) std::abort();
        elSound::InitObjects();
        soundOpen = true;
    }
    if (size < 1) return 0;
    const std::uint8_t control = data[0];
    const Bytes wave(data + 1, data + size);
    const bool fromFile = control & 1;
    PlacedInput placed(fromFile, ".wav", "WAVE", wave.data(), wave.size());
    if (!placed.Ready()) return 0;
    if (fromFile) {
        std::uint32_t length = 0;
        BYTE *format = nullptr, *samples = nullptr;
        if (elSound::ReadWave(placed.Path(), &length, &format, &samples) == 0) {
            if (!format || !samples) Fail("wave_load", "read without its blocks");
            if (length > wave.size()) Fail("wave_load", "data longer than the file");
            std::uint16_t extra = std::uint16_t(format[16] | format[17] << 8);
            std::memset(format, 0, 18u + extra);  // the whole block is there
        } else if (format || samples || length) {
            Fail("wave_load", "a refused file left something behind");
        }
        std::free(format);
        std::free(samples);
    }

    int slot = elSound::LoadObject(placed.Name(), 1 + ((control >> 1) & 15));
    if (slot > 0) {
        int value = int(std::int8_t(control)) * 97;
        elSound::Play(slot, -1);
        elSound::SetVolume(slot, value, -1);
        elSound::SetFrequency(slot, value, -2);
        elSound::SetPan(slot, value, -1);
        elSound::PlayLoop(slot, control >> 5);
        elSound::Stop(slot, -1);
        elSound::ReleaseObject(slot);
    }
    return 0;
}

}  // namespace fuzz
