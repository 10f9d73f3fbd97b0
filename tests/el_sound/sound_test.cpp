// The sound device, the sound table and the MIDI state.
#include <gtest/gtest.h>

#include <cstring>

#include "el/app/host_state.h"
#include "el/sound/midi.h"
#include "el/sound/sound.h"
#include "el/sound/sound_internal.h"
#include "platform/dsound.h"
#include "platform/run.h"
#include "platform/testing.h"
#include "platform/window.h"

using elSound::SoundTable;

namespace {

LRESULT Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProc(h, m, w, l);
}

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override { Start(pf::Options{}); }
    void TearDown() override {
        elSound::Close();
        pf::Shutdown();
    }
    void Start(const pf::Options& options) {
        ASSERT_TRUE(pf::Start(options));
        WNDCLASS wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "SOUNDTEST";
        RegisterClass(&wc);
        Program.MainWindow = CreateWindowEx(0, "SOUNDTEST", "t", WS_POPUP, 0, 0, 64, 64,
                                            nullptr, nullptr, nullptr, nullptr);
    }
    // Fills slot n as a load would: count buffers with settings.
    static void Load(int n, int count) {
        WAVEFORMATEX format{WAVE_FORMAT_PCM, 1, 22050, 22050, 1, 8, 0};
        DSBUFFERDESC desc{};
        desc.dwSize = sizeof desc;
        desc.dwBufferBytes = 1000;
        desc.lpwfxFormat = &format;
        elSound::SoundSlot& slot = SoundTable[n];
        slot.InUse = 1;
        std::strcpy(slot.Name, "BEEP");
        slot.BufferCount = count;
        slot.BaseFrequency = 22050;
        slot.Cursor = count - 1;
        for (int b = 0; b < count; ++b) {
            ASSERT_EQ(elSound::Device->CreateSoundBuffer(&desc, &slot.Buffers[b], nullptr), DS_OK);
            slot.Volume[b] = -100 * (b + 1);
            slot.Frequency[b] = 11025;
            slot.Pan[b] = 500;
        }
    }
};

TEST_F(SoundTest, OpenGivesDeviceAndPrimaryBuffer) {
    // An address that must not be followed. Open has to clear the pointer without releasing it, as
    // such pointers belong to an earlier device.
    SoundTable[4].Buffers[9] = reinterpret_cast<IDirectSoundBuffer*>(1);  // stale
    SoundTable[4].InUse = 1;
    elSound::Reloading = 1;
    ASSERT_EQ(elSound::Open(), 1);
    EXPECT_EQ(elSound::SoundAvailable, 1);
    EXPECT_EQ(elSound::Reloading, 0);
    EXPECT_NE(elSound::Device, nullptr);
    EXPECT_NE(elSound::PrimaryBuffer, nullptr);
    EXPECT_EQ(SoundTable[4].Buffers[9], nullptr);
    EXPECT_EQ(SoundTable[4].InUse, 1);  // only the buffers are forgotten
    // Frees the slot by hand, so that later tests do not find it in use.
    SoundTable[4].InUse = 0;
}

TEST_F(SoundTest, InitObjectsEmptiesEverySlot) {
    ASSERT_EQ(elSound::Open(), 1);
    // Slot 69 is the last one, so a loop that ended too early would leave it filled.
    Load(69, 3);
    for (int b = 0; b < 3; ++b) {
        // The buffers are let go here because the test looks only at the records.
        SoundTable[69].Buffers[b]->Release();
        SoundTable[69].Buffers[b] = nullptr;
    }
    elSound::InitObjects();
    for (const elSound::SoundSlot& slot : SoundTable) {
        EXPECT_EQ(slot.InUse, 0);
        // An empty slot has a count of 1, not 0.
        EXPECT_EQ(slot.BufferCount, 1);
        EXPECT_EQ(slot.Cursor, 0);
        EXPECT_EQ(slot.BaseFrequency, 0);
        EXPECT_EQ(slot.Name[0], '\0');
        for (int b = 0; b < elSound::SoundBuffersMax; ++b)
            EXPECT_EQ(slot.Volume[b] | slot.Frequency[b] | slot.Pan[b], 0);
    }
}

TEST_F(SoundTest, CloseKeepsTheTableWithoutBuffers) {
    ASSERT_EQ(elSound::Open(), 1);
    elSound::InitObjects();
    Load(7, 3);
    // The hole lies between two live buffers, so Close must skip it and still reach buffer 2. The
    // live count of 0 below shows that it did, and that the primary buffer went too.
    SoundTable[7].Buffers[1]->Release();  // a hole left by a failed reload
    SoundTable[7].Buffers[1] = nullptr;
    elSound::Close();
    EXPECT_EQ(pf::LiveSoundBufferCount(), 0);
    EXPECT_EQ(elSound::Device, nullptr);
    EXPECT_EQ(elSound::PrimaryBuffer, nullptr);
    // The flag tells whether the last Open succeeded, not whether the device is open now.
    EXPECT_EQ(elSound::SoundAvailable, 1);
    const elSound::SoundSlot& slot = SoundTable[7];
    EXPECT_EQ(slot.InUse, 1);
    EXPECT_STREQ(slot.Name, "BEEP");
    EXPECT_EQ(slot.BufferCount, 3);
    EXPECT_EQ(slot.Cursor, 2);
    EXPECT_EQ(slot.Volume[2], -300);
    EXPECT_EQ(slot.Frequency[0], 11025);
    // The whole array is checked, beyond the three buffers in use as well.
    for (auto* buffer : slot.Buffers) EXPECT_EQ(buffer, nullptr);
    elSound::Close();  // closed already: nothing to release
    ASSERT_EQ(elSound::Open(), 1);  // the reload's way back
    // A reload finds the objects to bring back by this mark, so opening again must not clear it.
    EXPECT_EQ(SoundTable[7].InUse, 1);
}

TEST_F(SoundTest, CloseWithNothingLoadedReleasesTheDevice) {
    ASSERT_EQ(elSound::Open(), 1);
    elSound::InitObjects();
    // With no objects loaded, the one live buffer is the primary.
    EXPECT_EQ(pf::LiveSoundBufferCount(), 1);
    elSound::Close();
    EXPECT_EQ(pf::LiveSoundBufferCount(), 0);
    EXPECT_EQ(elSound::Device, nullptr);
}

TEST_F(SoundTest, ReleaseObject) {
    ASSERT_EQ(elSound::Open(), 1);
    elSound::InitObjects();
    Load(3, 4);
    elSound::ReleaseObject(5);  // free slot: nothing
    // The count of 1 is what InitObjects left there.
    EXPECT_EQ(SoundTable[5].BufferCount, 1);
    elSound::ReleaseObject(3);
    const elSound::SoundSlot& slot = SoundTable[3];
    EXPECT_EQ(slot.InUse, 0);
    EXPECT_EQ(slot.Name[0], '\0');
    EXPECT_EQ(slot.BufferCount, 1);
    EXPECT_EQ(slot.BaseFrequency, 0);
    // Release resets the other fields but leaves the cursor where it was, here at 4 - 1 = 3.
    EXPECT_EQ(slot.Cursor, 3);
    for (int b = 0; b < 4; ++b) {
        EXPECT_EQ(slot.Buffers[b], nullptr);
        EXPECT_EQ(slot.Volume[b] | slot.Frequency[b] | slot.Pan[b], 0);
    }
    EXPECT_EQ(pf::LiveSoundBufferCount(), 1);  // the primary buffer
    // Valid slots are 0 to 69, so this is the first one past the end.
    elSound::ReleaseObject(70);                // outside the table: ignored
    elSound::ReleaseObject(-1);
}

// The same setup on a platform without audio, where the device cannot be opened.
class NoSoundTest : public SoundTest {
protected:
    void SetUp() override {
        pf::Options options;
        options.audioNone = true;
        Start(options);
    }
};

TEST_F(NoSoundTest, OpenFailsAndObjectsDoNothing) {
    EXPECT_EQ(elSound::Open(), 0);
    EXPECT_EQ(elSound::SoundAvailable, 0);
    EXPECT_EQ(elSound::Device, nullptr);
    // These records are filled in by hand, since nothing can be loaded without a device. They must
    // come through unchanged: with sound unavailable a release returns before it touches the slot,
    // and Close copes with the null device.
    SoundTable[2].InUse = 1;
    SoundTable[2].Volume[0] = -5;
    elSound::ReleaseObject(2);
    elSound::Close();
    EXPECT_EQ(SoundTable[2].InUse, 1);
    EXPECT_EQ(SoundTable[2].Volume[0], -5);
}

// No platform is started, so no piece is heard and only the two flags are checked: whether a piece
// counts as open, and whether it starts again at its end.
TEST(MidiTest, InitRepeatAndStop) {
    // Both flags start out opposite to what InitMidi sets, so that each change is visible.
    elSound::MidiOpen = 1;
    elSound::MidiRepeat = 0;
    EXPECT_EQ(elSound::InitMidi(), 1);
    EXPECT_EQ(elSound::MidiOpen, 0);
    EXPECT_EQ(elSound::MidiRepeat, 1);

    elSound::MidiOpen = 1;
    elSound::RepeatMidi();  // repeating: the piece starts again and stays open
    EXPECT_EQ(elSound::MidiOpen, 1);
    elSound::MidiRepeat = 0;
    elSound::RepeatMidi();  // last pass: stopped and closed
    EXPECT_EQ(elSound::MidiOpen, 0);
    // Stopping when nothing is open leaves the flag clear.
    elSound::StopMidi();
    EXPECT_EQ(elSound::MidiOpen, 0);
}

}  // namespace
