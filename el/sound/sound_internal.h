// What elSound's files share and a game does not call. Not installed.
#pragma once
#include <cstdint>

namespace elSound {

struct SoundSlot;

extern std::int32_t Reloading;   // 1 only while the sound reload runs
extern std::int32_t ReloadSlot;  // the slot the reload is visiting

// The slot's buffer entries in use: its count, kept within the ten entries.
int UsedBuffers(const SoundSlot& slot);

}  // namespace elSound
