// The wait slots: range errors, expiry, the idle value and the tick wrap.
#include <algorithm>
#include <iterator>

#include "el/system/clock.h"
#include "el/system/input.h"
#include "platform/system.h"
#include "platform/testing.h"
#include "virtual_clock.h"

using namespace elSystem;

TEST(WaitSlots, BadSlotNumbersAreReportedAndChangeNothing) {
    StartVirtualClock(1000);
    InitWaits();
    struct Case {
        const char* where;
        int (*call)(int);
        int slot;
    } cases[] = {
        {"elSystem::SetWait", [](int n) { return SetWait(n, 100); }, 0},
        {"elSystem::SetWait", [](int n) { return SetWait(n, 100); }, 11},
        {"elSystem::InitWait", InitWait, 0},
        {"elSystem::InitWait", InitWait, 11},
        {"elSystem::InitWait", InitWait, -1},
    };
    for (const Case& c : cases) {
        DWORD before[std::size(WaitSlot)];
        std::copy(std::begin(WaitSlot), std::end(WaitSlot), before);
        int beeps = pf::RunBeepCount();
        testing::internal::CaptureStderr();
        EXPECT_EQ(c.call(c.slot), 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), ReportLines(c.where, "ウェイトNoが範囲外です"));
        EXPECT_EQ(pf::RunBeepCount(), beeps + 1);
        EXPECT_TRUE(std::equal(std::begin(WaitSlot), std::end(WaitSlot), before)) << c.slot;
    }
}

TEST(WaitSlots, ArmedSlotExpiresAfterItsDeadlineAndStaysExpired) {
    StartVirtualClock(1000);
    EXPECT_EQ(SetWait(3, 0), 1);
    EXPECT_EQ(WaitSlot[3], 1000u);
    EXPECT_EQ(WaitDone(3), 0);
    // A slot expires only when the clock is past its deadline: with the deadline at 1000, tick
    // 1000 still reads 0 and tick 1001 reads 1.
    Sleep(1);
    EXPECT_EQ(WaitDone(3), 1);
    Sleep(5000);
    EXPECT_EQ(WaitDone(3), 1);
    EXPECT_EQ(SetWait(10, 20), 1);
    Sleep(20);
    EXPECT_EQ(WaitDone(10), 0);
    Sleep(1);
    EXPECT_EQ(WaitDone(10), 1);
}

TEST(WaitSlots, StartExpiredThenIdleAfterInitWaits) {
    StartVirtualClock(1000);
    EXPECT_EQ(WaitDone(1), 1);  // 0 until display setup makes the slots idle
    Input.CaptureMode = 1;
    Input.HeldKey = 65;
    InitWaits();
    for (int n = 1; n <= 10; ++n) EXPECT_EQ(WaitSlot[n], WAIT_IDLE);
    EXPECT_EQ(WaitDone(1), 0);
    EXPECT_EQ(Input.CaptureMode, 0);
    EXPECT_EQ(Input.HeldKey, 0);
}

TEST(WaitSlots, IdleSlotExpiresOnlyAfter999999999Ms) {
    // The clock starts on the idle value itself, so the slot equals the current tick and one more
    // millisecond expires it.
    StartVirtualClock(WAIT_IDLE);
    EXPECT_EQ(InitWait(5), 1);
    EXPECT_EQ(WaitDone(5), 0);
    Sleep(1);
    EXPECT_EQ(WaitDone(5), 1);
}

TEST(WaitSlots, DeadlinePastTheWrapReadsExpiredAtOnce) {
    StartVirtualClock(0xFFFFFF00u);
    EXPECT_EQ(SetWait(4, 0x200), 1);
    // 0xFFFFFF00 + 0x200 is 0x100000100, which 32 bits cut to 0x100. The current tick is far above
    // that, so the slot reads expired before any time has passed.
    EXPECT_EQ(WaitSlot[4], 0x100u);
    EXPECT_EQ(WaitDone(4), 1);
}

TEST(WaitSlots, WaitDoneOutsideTheTableReadsNothing) {
    StartVirtualClock(1000);
    EXPECT_EQ(WaitDone(0), 0);
    EXPECT_EQ(WaitDone(11), 0);
    EXPECT_EQ(WaitDone(1 << 30), 0);
}
