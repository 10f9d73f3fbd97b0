// Frame timing, the blink rhythm, the busy delay and the random source.
#include <utility>
#include <vector>

#include "el/system/clock.h"
#include "el/system/system_internal.h"
#include "platform/system.h"
#include "virtual_clock.h"

using namespace elSystem;

// Frame time, blink and delay are checked against a virtual clock started at a chosen tick, so the
// expected values are exact. The clock is started before ResetFrameClock or StampStartTicks,
// because both take their starting point from the current tick. The random tests share one global
// seed, and the first of them needs it still at its initial 1.
TEST(Random, FromSeedOneGivesTheGeneratorsSequence) {
    EXPECT_EQ(RandomSeed, 1u);
    const int expected[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int value : expected) EXPECT_EQ(Random(), value);
}

TEST(Random, StaysInRangeForAnySeed) {
    SeedRandom(0xFFFFFFFFu);
    for (int i = 0; i < 1000; ++i) {
        int r = Random();
        ASSERT_GE(r, 0);
        ASSERT_LE(r, 32767);
    }
    SeedRandom(1);
    EXPECT_EQ(Random(), 41);
}

TEST(FrameClock, DeltaIsTheTicksSinceTheLastFrame) {
    StartVirtualClock(5000);
    ResetFrameClock();
    EXPECT_EQ(FrameDelta, 0.0f);
    EXPECT_EQ(FrameClock, 5000u);
    Sleep(250);
    UpdateFrameDelta();
    EXPECT_FLOAT_EQ(FrameDelta, 0.25f);
    EXPECT_EQ(FrameClock, 5250u);
    UpdateFrameDelta();  // same tick
    EXPECT_EQ(FrameDelta, 0.0f);
}

TEST(FrameClock, DeltaAcrossTheTickWrapIsTheSmallDifference) {
    StartVirtualClock(0xFFFFFFF0u);
    ResetFrameClock();
    Sleep(40);
    // Sixteen ticks reach 0 and the other 24 give 0x18; the unsigned difference 0x18 - 0xFFFFFFF0
    // is still 40.
    EXPECT_EQ(GetTickCount(), 0x18u);
    UpdateFrameDelta();
    EXPECT_FLOAT_EQ(FrameDelta, 0.04f);
    EXPECT_EQ(FrameClock, 0x18u);
}

// (tick, new Blink) of every toggle over frames 50 ms apart.
std::vector<std::pair<DWORD, int>> BlinkToggles(DWORD until) {
    std::vector<std::pair<DWORD, int>> toggles;
    while (GetTickCount() < until) {
        Sleep(50);
        int before = Blink;
        UpdateBlink();
        if (Blink != before) toggles.emplace_back(GetTickCount(), Blink);
    }
    return toggles;
}

TEST(Blink, OnForASecondThenOffFor200Ms) {
    StartVirtualClock(5000);
    StampStartTicks();
    EXPECT_EQ(Blink, 1);
    EXPECT_EQ(BlinkDeadline, 6000u);
    std::vector<std::pair<DWORD, int>> expected = {{6000, 0}, {6200, 1}, {7200, 0}, {7400, 1}};
    // Frames of 50 ms land exactly on the deadlines. After 7400 the next toggle would be due at
    // 8400, beyond the last frame at 7600.
    EXPECT_EQ(BlinkToggles(7600), expected);
}

TEST(Blink, TogglesOnTheFirstFrameAtOrAfterTheDeadline) {
    StartVirtualClock(100);
    StampStartTicks();
    Sleep(999);
    UpdateBlink();
    EXPECT_EQ(Blink, 1);
    Sleep(30);
    UpdateBlink();
    EXPECT_EQ(Blink, 0);
    // The next deadline counts from the late frame at 1129, not from the missed deadline at 1100,
    // so it is 1329.
    EXPECT_EQ(BlinkDeadline, 100u + 1029u + 200u);
}

TEST(Delay, ZeroEndsOnTheFirstTickChangeAndResetsTheFrameClock) {
    StartVirtualClock(7000);
    ResetFrameClock();
    Sleep(300);
    Delay(0);
    EXPECT_EQ(FrameDelta, 0.0f);
    EXPECT_EQ(FrameClock, 7301u);
    EXPECT_EQ(DelayDeadline, 7300u);
}

TEST(Delay, DeadlinesPastTheWrapWaitTheirTime) {
    // Deadlines of 2^32 - 1 and of a wrapped small value.
    for (DWORD start : {0xFFFFFFF0u, 0xFFFFFFFEu}) {
        StartVirtualClock(start);
        Delay(15);
        // The wait ends one tick after its deadline, hence 16 for 15. No tick exceeds 0xFFFFFFFF,
        // and 0xFFFFFFFE + 15 wraps to 0xD, so a plain greater-than comparison would hang on the
        // first start and end at once on the second.
        EXPECT_EQ(GetTickCount() - start, 16u) << start;
    }
}
