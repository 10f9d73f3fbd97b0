// The MCI interpreter: the commands it knows, its error codes and its notifications.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/mci.h"
#include "platform/messages.h"
#include "platform/run.h"
#include "platform/system.h"
#include "platform/testing.h"
#include "platform/window.h"

namespace {

// The compiler joins the directory macro and the literal, so the path does not depend on the
// working directory.
const std::string Piece = MORIVEL_SOURCE_DIR "/resources/sample.mid";

LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

// Starts the platform afresh for each test and stops it afterwards. Derived fixtures change the
// start options through the Options hook, and the static helpers send commands to the one device
// these tests open, under the alias midi.
class Mci : public ::testing::Test {
protected:
    void SetUp() override {
        pf::Options o;
        o.video = "headless";
        // The tests measure playing time with Sleep and compare it with the length of the piece; a
        // virtual clock keeps that exact.
        o.virtualClock = true;
        // Reaches the override of a derived fixture, and must come before Start, which takes the
        // options.
        Options(o);
        ASSERT_TRUE(pf::Start(o));
        WNDCLASS wc{};
        wc.lpfnWndProc = Proc;
        wc.lpszClassName = "MCITEST";
        RegisterClass(&wc);
        // Receives the notifications. It is never shown, as WS_VISIBLE is left out.
        window_ = CreateWindowEx(0, "MCITEST", "t", WS_POPUP, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
    }
    void TearDown() override { pf::Shutdown(); }
    virtual void Options(pf::Options&) {}
    // Returns the MCI error code, 0 for success. Without a window a command can carry no
    // notification to the test.
    static DWORD Send(const std::string& command, HWND notify = nullptr) {
        return mciSendString(command.c_str(), nullptr, 0, notify);
    }
    // A non-zero code becomes "error", which is what a closed or never opened alias gives.
    static std::string Mode() {
        char reply[32] = "x";
        if (mciSendString("status midi mode", reply, sizeof reply, nullptr)) return "error";
        return reply;
    }
    // The quotes keep a path with spaces together as one word.
    static DWORD OpenPiece() { return Send("open \"" + Piece + "\" type sequencer alias midi"); }
    // The notification codes that have arrived, in order.
    std::vector<WPARAM> Notices() {
        std::vector<WPARAM> out;
        MSG msg;
        // The filter takes notification messages alone and removes them, so each call returns just
        // what has come in since the last one.
        while (PeekMessage(&msg, window_, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE)) {
            // For this message lParam is the device number; the first device opened has 1.
            EXPECT_EQ(msg.lParam, 1);
            out.push_back(msg.wParam);
        }
        return out;
    }
    HWND window_ = nullptr;
};

TEST_F(Mci, RefusesWhatItDoesNotKnow) {
    std::string missing = "open \"/nonexistent/x.mid\" type sequencer alias midi";
    std::string notMidi = "open \"" MORIVEL_SOURCE_DIR "/resources/sample.wav\" type sequencer alias midi";
    std::string fifo = testing::TempDir() + "fifo.mid";  // a pipe with no writer is never waited on
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::pair<std::string, DWORD> cases[] = {
        {"", MCIERR_MISSING_COMMAND_STRING},
        {"   ", MCIERR_MISSING_COMMAND_STRING},
        {"dance midi", MCIERR_UNRECOGNIZED_COMMAND},
        {"play", MCIERR_MISSING_DEVICE_NAME},
        {"play midi", MCIERR_INVALID_DEVICE_NAME},
        {"open \"unclosed type sequencer alias midi", MCIERR_NO_CLOSING_QUOTE},
        {missing, MCIERR_FILE_NOT_FOUND},
        {notMidi, MCIERR_INVALID_FILE},
        {"open \"" + fifo + "\" type sequencer alias midi", MCIERR_FILE_NOT_FOUND},
        {"open \"" + Piece + "\" type waveaudio alias w", MCIERR_INVALID_DEVICE_NAME},
        {"open x.wav alias w", MCIERR_EXTENSION_NOT_FOUND},
        {"open \"" + Piece + "\" type sequencer alias", MCIERR_MISSING_STRING_ARGUMENT},
        {"open \"" + Piece + "\" type sequencer shareable", MCIERR_UNRECOGNIZED_KEYWORD},
        {"open", MCIERR_MISSING_DEVICE_NAME},
    };
    for (const auto& [command, code] : cases) EXPECT_EQ(Send(command), code) << command;
    ASSERT_EQ(OpenPiece(), 0u);
    const std::pair<std::string, DWORD> open[] = {
        {"open \"" + Piece + "\" type sequencer alias MIDI", MCIERR_DUPLICATE_ALIAS},
        {"open \"" + Piece + "\" type sequencer alias other", MCIERR_SEQ_PORT_INUSE},
        {"status midi", MCIERR_MISSING_PARAMETER},
        {"status midi position", MCIERR_UNRECOGNIZED_KEYWORD},
        {"seek midi to 100", MCIERR_UNRECOGNIZED_KEYWORD},
        {"seek midi", MCIERR_MISSING_PARAMETER},
        {"play midi wait", MCIERR_UNRECOGNIZED_KEYWORD},
        {"stop midi now", MCIERR_UNRECOGNIZED_KEYWORD},
        {"close other", MCIERR_INVALID_DEVICE_NAME},
    };
    for (const auto& [command, code] : open) EXPECT_EQ(Send(command), code) << command;
    char small[4] = "x";
    EXPECT_EQ(mciSendString("status midi mode", small, sizeof small, nullptr), MCIERR_PARAM_OVERFLOW);
    EXPECT_STREQ(small, "");
}

TEST_F(Mci, ModesAndNotifications) {
    ASSERT_EQ(OpenPiece(), 0u);
    EXPECT_EQ(Mode(), "stopped");
    ASSERT_EQ(Send("Play MIDI notify", window_), 0u);  // words are not case-sensitive
    EXPECT_EQ(Mode(), "playing");
    // A second play with notify replaces the pending notification of the first, which is reported
    // as superseded while the music goes on.
    ASSERT_EQ(Send("play midi notify", window_), 0u);
    EXPECT_EQ(Notices(), std::vector<WPARAM>{MCI_NOTIFY_SUPERSEDED});
    Sleep(1000);
    ASSERT_EQ(Send("stop midi"), 0u);
    EXPECT_EQ(Mode(), "stopped");
    EXPECT_EQ(Notices(), std::vector<WPARAM>{MCI_NOTIFY_ABORTED});
    // The 1000 ms already played count: after 1800 more the position is 2.8 s, still inside the
    // piece, and after another 500 it is past the end. A play from the start would have reached
    // just 2.3 s and still be running.
    ASSERT_EQ(Send("play midi notify", window_), 0u);  // on from where it stopped
    Sleep(1800);
    EXPECT_EQ(Mode(), "playing");
    EXPECT_TRUE(Notices().empty());
    Sleep(500);  // the piece is 2.96 s long
    EXPECT_EQ(Mode(), "stopped");
    EXPECT_EQ(Notices(), std::vector<WPARAM>{MCI_NOTIFY_SUCCESSFUL});
    ASSERT_EQ(Send("play midi notify", window_), 0u);  // at the end: over at once
    Sleep(20);
    EXPECT_EQ(Notices(), std::vector<WPARAM>{MCI_NOTIFY_SUCCESSFUL});
    ASSERT_EQ(Send("seek midi to start"), 0u);
    ASSERT_EQ(Send("play midi notify", window_), 0u);
    Sleep(100);
    ASSERT_EQ(Send("seek midi to start"), 0u);  // a seek ends a play
    EXPECT_EQ(Notices(), std::vector<WPARAM>{MCI_NOTIFY_ABORTED});
    ASSERT_EQ(Send("play midi notify", window_), 0u);
    // Closing ends the play as well, so the pending notification arrives as aborted, and the alias
    // is gone afterwards.
    ASSERT_EQ(Send("close midi"), 0u);
    EXPECT_EQ(Notices(), std::vector<WPARAM>{MCI_NOTIFY_ABORTED});
    EXPECT_EQ(Mode(), "error");
    ASSERT_EQ(OpenPiece(), 0u);  // free to open again
}

class MciWithoutSound : public Mci {
    void Options(pf::Options& o) override { o.audioNone = true; }
};

TEST_F(MciWithoutSound, NoDeviceIsInstalled) {
    EXPECT_EQ(OpenPiece(), MCIERR_DEVICE_NOT_INSTALLED);
    // The failed open registered no alias, so the play has no device to name.
    EXPECT_EQ(Send("play midi notify"), MCIERR_INVALID_DEVICE_NAME);
}

// Soundfonts that cannot be used: the first open says why in a line (and the
// synthesiser at most a few), without waiting on anything, and MIDI is off.
TEST(MciSoundfonts, OnlyARegularSoundFontIsLoaded) {
    const std::string dir = testing::TempDir();
    auto File = [&](const std::string& name, const std::string& bytes, off_t size = 0) {
        std::string path = dir + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        if (size) {
            EXPECT_EQ(truncate(path.c_str(), size), 0);  // sparse: nothing more is written
        }
        return path;
    };
    const std::string riff = std::string("RIFF\xF0\xFF\xFF\x1FsfbkLIST", 16);
    std::string fifo = dir + "fifo.sf2";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        const char* says;  // after "cannot load the soundfont PATH"
    } cases[] = {
        {"/nonexistent/gm.sf2", ": No such file or directory"},
        {fifo, ": it is not a regular file"},
        {dir, ": it is not a regular file"},
        {File("big.sf2", riff, (off_t(512) << 20) + 1), ": it is over the 512 MiB limit"},
        {File("dls.sf2", std::string("RIFF\x04\x00\x00\x00DLS ", 12)),
         ": it is not a SoundFont 2 file"},
        {File("cut.sf2", riff), ""},  // the synthesiser's loaders refuse it
    };
    for (const auto& c : cases) {
        pf::Options o;
        o.video = "headless";
        o.virtualClock = true;
        o.soundfont = c.path;
        ASSERT_TRUE(pf::Start(o));
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(mciSendString(("open \"" + Piece + "\" type sequencer alias midi").c_str(),
                                nullptr, 0, nullptr),
                  MCIERR_SEQ_NOMIDIPRESENT);
        std::string said = ::testing::internal::GetCapturedStderr();
        std::string line = std::string(pf::ProgramName()) + ": cannot load the soundfont " +
                           c.path + c.says + "; MIDI music is off\n";
        EXPECT_GE(said.size(), line.size()) << said;
        EXPECT_EQ(said.substr(said.size() - std::min(said.size(), line.size())), line) << said;
        EXPECT_LE(std::count(said.begin(), said.end(), '\n'), 4) << said;
        EXPECT_EQ(said.find("CRITICAL"), std::string::npos) << said;
        pf::Shutdown();
    }
}

}  // namespace
