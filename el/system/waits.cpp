// The numbered wait slots and the busy delay.
#include "el/system/clock.h"
#include "el/system/input.h"
#include "el/system/message_box.h"
#include "platform/system.h"

namespace elSystem {

DWORD WaitSlot[WaitSlotCount + 1] = {};
DWORD DelayDeadline = 0;

namespace {

bool ValidSlot(int n) { return n >= 1 && n <= WaitSlotCount; }

const char* const SlotRangeMessage = "ウェイトNoが範囲外です";

}  // namespace

int SetWait(int n, int ms) {
    if (!ValidSlot(n)) return Error("elSystem::SetWait", SlotRangeMessage);
    WaitSlot[n] = GetTickCount() + static_cast<DWORD>(ms);
    return 1;
}

int InitWait(int n) {
    if (!ValidSlot(n)) return Error("elSystem::InitWait", SlotRangeMessage);
    WaitSlot[n] = WAIT_IDLE;
    return 1;
}

int WaitDone(int n) {
    // No report for a bad number, but no read outside the table either.
    if (!ValidSlot(n)) return 0;
    return GetTickCount() > WaitSlot[n] ? 1 : 0;
}

void InitWaits() {
    for (int n = 1; n <= WaitSlotCount; ++n) WaitSlot[n] = WAIT_IDLE;
    elInput::EndCapture();
}

void Delay(int ms) {
    DWORD start = GetTickCount();
    DelayDeadline = start + static_cast<DWORD>(ms);
    // Counted as elapsed ticks, so a deadline past the wrap of the counter
    // neither ends the wait early nor makes it endless.
    if (ms >= 0) {
        while (GetTickCount() - start <= static_cast<DWORD>(ms)) {
        }
    }
    ResetFrameClock();
}

}  // namespace elSystem
