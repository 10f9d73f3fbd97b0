// The playback controls: which buffers they act on, the cursor, the records and their clamps.
#include "sound_fixture.h"

using namespace soundtest;
using elSound::SoundTable;

namespace {

// Works on one object with three buffers, enough to tell a single buffer, the cursor's buffer and
// all of them apart. Tests write the table's records directly to set a starting point, then
// compare the records with what the buffers report.
class Controls : public SoundRun {
protected:
    void SetUp() override {
        SoundRun::SetUp();
        slot_ = elSound::LoadObject("SAMPLE", 3);
    }
    DWORD Status(int b) {
        DWORD s = 0;
        SoundTable[slot_].Buffers[b]->GetStatus(&s);
        return s;
    }
    std::string Playing() {
        std::string out;
        // One digit for each buffer, buffer 0 first. The mask binds tighter than the conditional,
        // so it is the playing bit that gets tested.
        for (int b = 0; b < 3; ++b) out += Status(b) & DSBSTATUS_PLAYING ? '1' : '0';
        return out;
    }
    int slot_ = -1;
};

TEST_F(Controls, PlayWithANegativeIndexCyclesThroughTheBuffers) {
    std::string started;
    for (int i = 0; i < 4; ++i) {
        // Everything is stopped first, so that each group of digits shows only the buffer this
        // round started. The fourth round wraps to buffer 0 and leaves the cursor at 1.
        elSound::Stop(slot_, -1);
        elSound::Play(slot_, -1);
        started += Playing() + ' ';
    }
    EXPECT_EQ(started, "100 010 001 100 ");
    EXPECT_EQ(SoundTable[slot_].Cursor, 1);
    elSound::Play(slot_, 2);  // an index leaves the cursor alone
    EXPECT_EQ(SoundTable[slot_].Cursor, 1);
    elSound::Stop(slot_, -2);  // stop and pause: any negative index is every buffer
    EXPECT_EQ(Playing(), "000");
    // Pause is a toggle: buffers that are stopped start playing, which is why all three run after
    // it.
    elSound::Pause(slot_, -2);
    EXPECT_EQ(Playing(), "111");
}

TEST_F(Controls, ValueIndexMinusTwoIsTheCursorsBufferOnly) {
    SoundTable[slot_].Cursor = 1;
    // Index -2 picks the cursor's buffer and -1 picks all, and neither moves the cursor. Amounts
    // are in hundreds of the record's unit, so -10 adds -1000, and buffer 1, hit twice, ends at
    // -2000.
    elSound::AddVolume(slot_, -10, -2);
    EXPECT_EQ(SoundTable[slot_].Volume[0], 0);
    EXPECT_EQ(SoundTable[slot_].Volume[1], -1000);
    EXPECT_EQ(SoundTable[slot_].Cursor, 1);
    elSound::AddVolume(slot_, -10, -1);
    EXPECT_EQ(SoundTable[slot_].Volume[0], -1000);
    EXPECT_EQ(SoundTable[slot_].Volume[1], -2000);
    EXPECT_EQ(SoundTable[slot_].Volume[2], -1000);
    LONG set = 0;
    // The record alone would not show that the value reached the buffer, so the buffer is asked
    // too.
    SoundTable[slot_].Buffers[1]->GetVolume(&set);
    EXPECT_EQ(set, -2000);
}

TEST_F(Controls, RecordsAreClamped) {
    struct Case {
        // A plain function pointer takes only lambdas without captures, hence the slot comes in as
        // an argument.
        void (*action)(int slot);
        std::int32_t before, after;
    };
    // Volume stays within -10000 to 0. Adding -150 to -3000 would give -18000 and stops at -10000;
    // setting -101 would give -10100 and stops there too.
    const Case volumes[] = {
        {[](int s) { elSound::AddVolume(s, 5, 0); }, 0, 0},
        {[](int s) { elSound::AddVolume(s, -150, 0); }, -3000, -10000},
        {[](int s) { elSound::SetVolume(s, -7, 0); }, 0, -700},
        {[](int s) { elSound::SetVolume(s, -101, 0); }, 0, -10000},
        {[](int s) { elSound::ResetVolume(s, 0); }, -700, 0},
    };
    for (const Case& c : volumes) {
        SoundTable[slot_].Volume[0] = c.before;
        c.action(slot_);
        EXPECT_EQ(SoundTable[slot_].Volume[0], c.after) << c.before;
    }
    // Pan stays within -10000 to 10000: 9000 + 30 * 100 = 12000 is cut to 10000.
    const Case pans[] = {
        {[](int s) { elSound::AddPan(s, 30, 0); }, 9000, 10000},
        {[](int s) { elSound::AddPan(s, -300, 0); }, 0, -10000},
        {[](int s) { elSound::SetPan(s, 45, 0); }, 0, 4500},
        {[](int s) { elSound::SetPan(s, 101, 0); }, 0, 10000},
        {[](int s) { elSound::CenterPan(s, 0); }, 4500, 0},
        {[](int s) { elSound::PanLeft(s, 0); }, 0, -10000},
        {[](int s) { elSound::PanRight(s, 0); }, 0, 10000},
    };
    for (const Case& c : pans) {
        SoundTable[slot_].Pan[0] = c.before;
        c.action(slot_);
        EXPECT_EQ(SoundTable[slot_].Pan[0], c.after) << c.before;
    }
    // Setting a frequency counts from the base, adding counts from the record. So -1000 gives
    // 22050 - 100000, raised to 100, and adding 2000 gives 222050, cut to 100000. 600 - 500 meets
    // the lower limit exactly.
    const Case frequencies[] = {
        {[](int s) { elSound::SetFrequency(s, 0, 0); }, 1000, 22050},     // the base frequency
        {[](int s) { elSound::SetFrequency(s, -1000, 0); }, 0, 100},      // below the lower limit
        {[](int s) { elSound::AddFrequency(s, 2000, 0); }, 22050, 100000},
        {[](int s) { elSound::AddFrequency(s, -5, 0); }, 600, 100},
        {[](int s) { elSound::ResetFrequency(s, 0); }, 100000, 22050},
    };
    for (const Case& c : frequencies) {
        SoundTable[slot_].Frequency[0] = c.before;
        c.action(slot_);
        EXPECT_EQ(SoundTable[slot_].Frequency[0], c.after) << c.before;
    }
    DWORD hz = 0;
    // The last case was a reset, so the buffer must be back at the base frequency, as its record
    // is.
    SoundTable[slot_].Buffers[0]->GetFrequency(&hz);
    EXPECT_EQ(hz, 22050u);
}

TEST_F(Controls, ResetFrequencyIsNotClampedAndHolesKeepTheirRecords) {
    SoundTable[slot_].BaseFrequency = 50;  // below what a buffer takes
    elSound::ResetFrequency(slot_, 1);
    // The record takes the base as it is, so here record and buffer differ.
    EXPECT_EQ(SoundTable[slot_].Frequency[1], 50);
    DWORD hz = 0;
    SoundTable[slot_].Buffers[1]->GetFrequency(&hz);
    EXPECT_EQ(hz, 22050u);  // the buffer refused it
    SoundTable[slot_].Buffers[2]->Release();
    // A null buffer inside the count is allowed: the calls below pass over it, yet its volume
    // record is still updated, ready for a buffer made later.
    SoundTable[slot_].Buffers[2] = nullptr;
    elSound::SetVolume(slot_, -20, -1);
    elSound::Play(slot_, 2);
    EXPECT_EQ(SoundTable[slot_].Volume[2], -2000);
}

TEST_F(Controls, PauseStopsWhereItIsThenResumesOnce) {
    elSound::PlayLoop(slot_, 0);
    // 700 ms into a looping sample of 0.5 s is 0.2 s into its second pass.
    Wait(700);  // past the first loop
    elSound::Pause(slot_, 0);
    EXPECT_EQ(Status(0), 0u);
    DWORD at = 0;
    SoundTable[slot_].Buffers[0]->GetCurrentPosition(&at, nullptr);
    EXPECT_NEAR(double(at) / 2 / 22050, 0.2, 0.02);  // bytes: 16-bit frames
    elSound::Pause(slot_, 0);
    // The exact comparison also rules out the looping flag. From 0.2 s only 0.3 s remain, so the
    // wait of 400 ms runs past the end.
    EXPECT_EQ(Status(0), DSBSTATUS_PLAYING);  // no longer looping
    Wait(400);
    EXPECT_EQ(Status(0), 0u);  // played on to its end
}

}  // namespace
