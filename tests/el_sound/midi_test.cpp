// MIDI music: the library's commands and flags, and the sample piece heard
// through the capture, restarted and ended by the window procedure.
#include <algorithm>
#include <fstream>
#include <iterator>

#include "el/app/window_proc.h"
#include "el/system/message_box.h"
#include "el/system/paths.h"
#include "platform/mci.h"
#include "platform/messages.h"
#include "sound_fixture.h"
#include "tests/support/midi_builder.h"

using namespace soundtest;

namespace {

std::vector<WPARAM> Notified;

LRESULT CALLBACK CountingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == MM_MCINOTIFY) Notified.push_back(w);
    return WindowProc(h, m, w, l);
}

// The sample piece (about 2.96 s) copied next to the test program.
class Music : public SoundRun {
protected:
    void SetUp() override {
        Notified.clear();
        SoundRun::SetUp();
        name_ = "morivel-piece-" + std::to_string(getpid()) + ".mid";
        path_ = std::string(elSystem::ProgramDir(0)) + name_;
        std::ifstream in(MORIVEL_SOURCE_DIR "/resources/sample.mid", std::ios::binary);
        std::ofstream out(path_, std::ios::binary);
        out << in.rdbuf();
    }
    void TearDown() override {
        SoundRun::TearDown();
        std::remove(path_.c_str());
    }
    WNDPROC Proc() override { return CountingProc; }
    // The main loop's part: time passes frame by frame and messages are dispatched.
    static void Run(DWORD ms) {
        for (DWORD t = 0; t < ms; t += 20) {
            Wait(20);
            MSG msg;
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
        }
    }
    std::string name_, path_;
};

TEST_F(Music, PieceSoundsRepeatsAtItsEndAndStopsAfterItsLastPass) {
    ASSERT_EQ(elSound::PlayMidi(name_.c_str()), 0);
    EXPECT_EQ(elSound::MidiOpen, 1);
    Run(4000);  // the end at about 2.96 s restarts it
    ASSERT_EQ(Notified.size(), 1u);
    EXPECT_EQ(Notified[0], MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(elSound::MidiOpen, 1);
    elSound::MidiOnce();
    Run(3500);  // the second pass ends at about 5.9 s: closed
    ASSERT_EQ(Notified.size(), 2u);
    EXPECT_EQ(elSound::MidiOpen, 0);
    EXPECT_EQ(mciSendString("status midi mode", nullptr, 0, nullptr), MCIERR_INVALID_DEVICE_NAME);
    const Capture& c = Finish();
    for (double t : {0.3, 1.3, 2.3, 3.3, 4.3, 5.3}) EXPECT_GT(Level(c, 0, c.At(t), c.At(t + 0.5)), 0.01) << t;
    // Each pass begins with its first notes (the melody's first, 0.25 s long).
    double first = Level(c, 0, c.At(0.0), c.At(0.2));
    EXPECT_GT(first, 0.01);
    EXPECT_NEAR(Level(c, 0, c.At(3.0), c.At(3.2)), first, first * 0.5);
    EXPECT_EQ(Peak(c, 0, c.At(6.2), c.Frames()), 0);
    EXPECT_EQ(Peak(c, 1, c.At(6.2), c.Frames()), 0);
}

// The end of the piece while a message box holds the program (5 s of the
// clock here) reaches the window procedure from the box's own loop, which
// starts the piece again at once.
class MusicUnderABox : public Music {
protected:
    void Customise(pf::Options& o) override { o.msgboxHold = 5000; }
};

TEST_F(MusicUnderABox, RestartsWhileTheBoxIsUp) {
    ASSERT_EQ(elSound::PlayMidi(name_.c_str()), 0);
    testing::internal::CaptureStderr();
    elSystem::Message("%s", "箱");
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(Notified.size(), 1u) << "the end at about 2.96 s came under the box";
    EXPECT_EQ(Notified[0], MCI_NOTIFY_SUCCESSFUL);
    char mode[32];
    EXPECT_EQ(mciSendString("status midi mode", mode, sizeof mode, nullptr), 0u);
    EXPECT_STREQ(mode, "playing");
    const Capture& c = Finish();
    // The second pass sounds from its start, with the box still up.
    double first = Level(c, 0, c.At(0.0), c.At(0.2));
    EXPECT_GT(first, 0.01);
    EXPECT_NEAR(Level(c, 0, c.At(3.0), c.At(3.2)), first, first * 0.5);
    EXPECT_GT(Level(c, 0, c.At(4.0), c.At(4.5)), 0.01);
}

TEST_F(Music, StopAndANewPieceCutTheOldOne) {
    ASSERT_EQ(elSound::PlayMidi(name_.c_str()), 0);
    Run(1000);
    ASSERT_EQ(elSound::PlayMidi(name_.c_str()), 0);  // the first is stopped and closed
    Run(500);
    ASSERT_EQ(Notified.size(), 1u);
    EXPECT_EQ(Notified[0], MCI_NOTIFY_ABORTED);
    elSound::StopMidi();
    EXPECT_EQ(elSound::MidiOpen, 0);
    Run(3000);
    ASSERT_EQ(Notified.size(), 2u);  // the second's abort; no end ever comes
    EXPECT_EQ(Notified[1], MCI_NOTIFY_ABORTED);
    EXPECT_EQ(elSound::CloseMidi(), int(MCIERR_INVALID_DEVICE_NAME));  // sent though nothing is open
    const Capture& c = Finish();
    EXPECT_GT(Level(c, 0, c.At(0.2), c.At(0.9)), 0.01);
    EXPECT_GT(Level(c, 0, c.At(1.1), c.At(1.45)), 0.01);
    EXPECT_EQ(Peak(c, 0, c.At(1.52), c.Frames()), 0);
}

// A name that cannot be put into the open command (a quote would end the path
// and make the rest command words; one too long for the command) is never
// sent, and fares as a file that cannot be opened: the old piece stops, the
// flags are those of a play, and the result is the play's error.
TEST_F(Music, NamesThatCannotBeOpenedStopTheOldPieceAndFailTheirPlay) {
    const std::string names[] = {"x\" type sequencer alias other \"y.mid", std::string(240, 'a'),
                                 "no-such-piece.mid"};
    for (const std::string& name : names) {
        ASSERT_EQ(elSound::PlayMidi(name_.c_str()), 0);
        elSound::MidiOnce();
        EXPECT_EQ(elSound::PlayMidi(name.c_str()), int(MCIERR_INVALID_DEVICE_NAME)) << name;
        EXPECT_EQ(elSound::MidiOpen, 1) << name;
        EXPECT_EQ(elSound::MidiRepeat, 1) << name;
        EXPECT_EQ(mciSendString("status midi mode", nullptr, 0, nullptr), MCIERR_INVALID_DEVICE_NAME) << name;
        EXPECT_EQ(mciSendString("status other mode", nullptr, 0, nullptr), MCIERR_INVALID_DEVICE_NAME);
        elSound::StopMidi();
    }
}

// A file that begins like a MIDI file but cannot be played is not opened:
// the play fails as for a missing file, and nothing ends or restarts.
TEST_F(Music, APieceThatCannotBeReadIsNotOpened) {
    using namespace miditest;
    const Bytes refused[] = {
        MidiFile({Events({0x00, 0xF4, 0x3C, 0x40})}),          // an undefined status
        MidiFile({Events({0x00, 0x3C, 0x40})}),                // running status with none before
        MidiFile({Events({0x00, 0x90, 0x3C, 0x40})}, 0xE728),  // SMPTE time
        Header(0, 1, 480),                                     // no track
    };
    for (const Bytes& file : refused) {
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        EXPECT_EQ(elSound::PlayMidi(name_.c_str()), int(MCIERR_INVALID_DEVICE_NAME));
        EXPECT_EQ(elSound::MidiOpen, 1);  // set all the same
        Run(200);
        EXPECT_TRUE(Notified.empty());
        EXPECT_EQ(mciSendString("status midi mode", nullptr, 0, nullptr),
                  MCIERR_INVALID_DEVICE_NAME);
    }
}

// 128 note-ons at time 0 in a piece of no length, which ends and starts again
// at once, frame after frame: the synthesiser has a few lines to say at most.
TEST_F(Music, AFloodOfNotesSaysLittle) {
    const miditest::Bytes flood = miditest::NoteFlood(128);
    ASSERT_EQ(flood.size(), 414u);
    std::ofstream(path_, std::ios::binary)
        .write(reinterpret_cast<const char*>(flood.data()), std::streamsize(flood.size()));
    testing::internal::CaptureStderr();
    ASSERT_EQ(elSound::PlayMidi(name_.c_str()), 0);
    for (int frame = 0; frame < 2000; ++frame) {
        Wait(1);
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    }
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_GT(Notified.size(), 100u) << "ended and started again, over and over";
    EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 3) << said.substr(0, 2000);
    EXPECT_EQ(said.find("CRITICAL"), std::string::npos);
    const Capture& c = Finish();
    EXPECT_GT(Level(c, 0, 0, c.Frames()), 0.001);
}

// The notification rules of the window procedure, in isolation.
TEST_F(Music, NotificationsOtherThanASuccessfulEndChangeNothing) {
    ASSERT_EQ(elSound::PlayMidi(name_.c_str()), 0);
    char mode[32];
    auto Mode = [&] {
        mciSendString("status midi mode", mode, sizeof mode, nullptr);
        return std::string(mode);
    };
    EXPECT_EQ(Mode(), "playing");
    for (WPARAM w : {MCI_NOTIFY_ABORTED, MCI_NOTIFY_SUPERSEDED, MCI_NOTIFY_FAILURE}) {
        WindowProc(Program.MainWindow, MM_MCINOTIFY, w, 1);
        EXPECT_EQ(Mode(), "playing");
    }
    WindowProc(Program.MainWindow, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 1);  // still playing: not "st"
    EXPECT_EQ(Mode(), "playing");
    mciSendString("stop midi", nullptr, 0, nullptr);
    elSound::MidiOpen = 0;
    WindowProc(Program.MainWindow, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 1);  // flag clear: nothing
    EXPECT_EQ(Mode(), "stopped");
    elSound::MidiOpen = 1;
    WindowProc(Program.MainWindow, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 1);  // stopped: restarted
    EXPECT_EQ(Mode(), "playing");
}

}  // namespace
