// Sound on the desktop backend: the library's sounds and music through the
// SDL audio device while the frame loop runs at the display's refresh, while
// the loop waits for input and while a message box holds it.
// MORIVEL_SOUND_SECONDS sets how much sound the frame loop plays (default 4 s).
// SDL_AUDIODRIVER chooses the device; unset, SDL's paced "dummy" device is used.
// Every phase lasts until the device has taken its share of blocks, however
// slowly the machine runs.
#include <atomic>
#include <fstream>
#include <thread>

#include "desktop_fixture.h"
#include "el/app/host_state.h"
#include "el/app/window_proc.h"
#include "el/draw/elDraw.h"
#include "el/sound/midi.h"
#include "el/sound/sound.h"
#include "el/system/paths.h"
#include "platform/core/sound/mixer.h"
#include "platform/mci.h"
#include "platform/messages.h"
#include "platform/resources.h"
#include "platform/run.h"
#include "platform/system.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "resources/resources.h"

namespace desktop {
namespace {

class DesktopSound : public DesktopTest {
protected:
    void TearDown() override {
        if (helper_.joinable()) helper_.join();
        if (!piece_.empty()) std::remove(piece_.c_str());
        DesktopTest::TearDown();
    }
    // Frames, with the sample every quarter second across the pans, until the
    // device has taken this many more blocks and at least this many frames
    // were drawn; false when that did not come in time.
    bool Frames(std::uint64_t blocks, long frames) {
        const std::uint64_t until = pf::sound::RenderCount() + blocks;
        long frame = 0;
        bool done = Eventually(
            [&] {
                MSG msg;
                while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
                if (frame % 15 == 0) {
                    elSound::SetPan(sample_, (frame / 15) % 5 * 50 - 100, -2);
                    elSound::Play(sample_, -1);
                }
                elDraw::ClearScreen();
                elDraw::Flip();
                ++frame;
                return pf::sound::RenderCount() >= until && frame >= frames;
            },
            Deadline);
        frames_ += frame;
        return done;
    }
    // The device's blocks in this many seconds.
    static std::uint64_t BlocksIn(double seconds) {
        return std::uint64_t(seconds * pf::sound::MixRate() / 1024);
    }
    // The platform on the test's X server with SDL's paced "dummy" sound device
    // (unless SDL_AUDIODRIVER names another), and a captioned main window.
    bool OpenMainWindow(WNDPROC proc, int width, int height) {
        for (const std::string& e : x.Environment()) putenv(strdup(e.c_str()));
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        pf::Options o;
        o.video = "sdl";
        if (!pf::Start(o)) return false;
        RegisterResources();
        WNDCLASS wc{};
        wc.lpfnWndProc = proc;
        wc.lpszClassName = "SOUNDCHECK";
        RegisterClass(&wc);
        Program.Instance = GetModuleHandle(nullptr);
        Program.MainWindow = CreateWindowEx(0, "SOUNDCHECK", "MORIVEL", WS_CAPTION | WS_SYSMENU, 0, 0, width,
                                            height, nullptr, nullptr, Program.Instance, nullptr);
        ShowWindow(Program.MainWindow, SW_SHOWNORMAL);
        return Program.MainWindow != nullptr;
    }
    // The sample piece copied into the program's folder; its name there.
    std::string CopyPiece() {
        std::string name = "morivel-check-" + std::to_string(getpid()) + ".mid";
        piece_ = std::string(elSystem::ProgramDir(0)) + name;
        std::ifstream in(MORIVEL_SOURCE_DIR "/resources/sample.mid", std::ios::binary);
        std::ofstream out(piece_, std::ios::binary);
        out << in.rdbuf();
        return name;
    }
    // Sends input from a thread of the test's own once the condition holds,
    // while this thread is held in the program's wait. The input goes even
    // when the condition did not come in time, so that the wait ends;
    // InputSent says whether it came.
    void InputWhen(std::function<bool()> ready, std::vector<std::string> xdotool) {
        helper_ = std::thread([this, ready, xdotool] {
            ready_ = Eventually(ready, Deadline);
            x.Xdotool(xdotool);
        });
    }
    bool InputSent() {
        helper_.join();
        return ready_;
    }
    // A condition that holds once the device has taken this many more blocks.
    static std::function<bool()> AfterBlocks(std::uint64_t blocks) {
        std::uint64_t until = pf::sound::RenderCount() + blocks;
        return [until] { return pf::sound::RenderCount() >= until; };
    }
    static constexpr int Deadline = 60000;
    int sample_ = 0;
    long frames_ = 0;
    std::string piece_;
    std::thread helper_;
    std::atomic<bool> ready_{false};
};

TEST_F(DesktopSound, PlaysThroughTheDeviceWithoutUnderruns) {
    START_X(false);
    const char* seconds = std::getenv("MORIVEL_SOUND_SECONDS");
    ASSERT_TRUE(OpenMainWindow(WindowProc, 640, 480));
    elDraw::Display.FullScreen = 0;
    ASSERT_EQ(elDraw::Screen(640, 480, 2), 1);
    sample_ = elSound::LoadObject("SAMPLE", 4);
    ASSERT_EQ(elSound::PlayMidi(CopyPiece().c_str()), 0);

    const std::uint64_t half = BlocksIn(seconds ? std::atof(seconds) / 2 : 2.0),
                        held = BlocksIn(1.5);
    std::uint64_t rendersBefore = pf::sound::RenderCount();
    DWORD start = GetTickCount();
    EXPECT_TRUE(Frames(half, 30)) << "the frame loop or the device stopped";
    InputWhen(AfterBlocks(held), {"mousemove", "5", "5"});
    // The loop held until input comes, as the main loop is: what comes meanwhile
    // (the end of the piece, at about 2.96 s) is dispatched and the wait goes on.
    for (bool moved = false; !moved;) {
        WaitMessage();
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            moved = moved || msg.message == WM_MOUSEMOVE;
            DispatchMessage(&msg);
        }
    }
    EXPECT_TRUE(InputSent()) << "the device stopped while the loop waited for input";
    InputWhen(
        [&, box = std::function<bool()>()]() mutable {
            if (!box) {
                if (!x.Find("CHECK")) return false;
                box = AfterBlocks(held);
            }
            return box();
        },
        {"key", "Return"});
    MessageBox(Program.MainWindow, "OK", "CHECK", MB_OK);  // answered by the key
    EXPECT_TRUE(InputSent()) << "the device stopped while the box was up";
    EXPECT_TRUE(Frames(half, 30)) << "the frame loop or the device stopped after the box";
    DWORD elapsed = GetTickCount() - start;

    EXPECT_EQ(pf::sound::StreamUnderruns(), 0u);
    EXPECT_EQ(elSound::MidiOpen, 1);  // still repeating
    std::printf("%lu ms, %ld frames, %llu device blocks, %u music underruns\n",
                (unsigned long)elapsed, frames_,
                (unsigned long long)(pf::sound::RenderCount() - rendersBefore),
                pf::sound::StreamUnderruns());
    elDraw::CloseScreen();
    elSound::Close();
    pf::Shutdown();
}

// A sound server that stops and starts again: one line when the output is
// lost, the program running on, and the device open again at a later try
// with every sound object as it was left.
TEST_F(DesktopSound, TheOutputComesBackWhenTheSoundServerDoes) {
    if (!HaveProgram("pulseaudio")) GTEST_SKIP() << "needs pulseaudio";
    START_X(false);
    SoundServer server;
    std::string why;
    ASSERT_TRUE(server.Start(why)) << why;
    setenv("PULSE_SERVER", server.Address().c_str(), 1);
    setenv("SDL_AUDIODRIVER", "pulseaudio", 1);
    ASSERT_TRUE(OpenMainWindow(WindowProc, 320, 240));
    elDraw::Display.FullScreen = 0;
    ASSERT_EQ(elDraw::Screen(640, 480, 2), 1);
    sample_ = elSound::LoadObject("SAMPLE", 2);
    IDirectSoundBuffer* buffer = elSound::SoundTable[sample_].Buffers[1];
    ASSERT_NE(buffer, nullptr);
    buffer->SetVolume(-1500);
    buffer->SetPan(2500);
    buffer->SetFrequency(30000);
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    auto Idle = [](DWORD ms) {  // frames that leave the sounds alone
        for (DWORD until = GetTickCount() + ms; int(until - GetTickCount()) > 0;) {
            MSG msg;
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
            elDraw::ClearScreen();
            elDraw::Flip();
        }
    };
    auto Settings = [&] {
        LONG volume = 0, pan = 0;
        DWORD frequency = 0;
        buffer->GetVolume(&volume);
        buffer->GetPan(&pan);
        buffer->GetFrequency(&frequency);
        return std::vector<long>{volume, pan, long(frequency)};
    };
    ::testing::internal::CaptureStderr();
    Idle(300);
    ASSERT_FALSE(pf::sound::RenderOnProgramThread()) << "the device renders";
    const std::vector<long> before = Settings();
    EXPECT_EQ(before, (std::vector<long>{-1500, 2500, 30000}));
    server.Stop();
    auto Until = [&](bool onProgramThread) {
        return Eventually(
            [&] {
                Idle(50);
                return pf::sound::RenderOnProgramThread() == onProgramThread;
            },
            30000);
    };
    EXPECT_TRUE(Until(true)) << "the loss is seen; the program's thread keeps time";
    ASSERT_TRUE(server.Start(why)) << why;
    EXPECT_TRUE(Until(false)) << "the device is open again";
    std::uint64_t renders = pf::sound::RenderCount();
    Idle(300);
    EXPECT_GT(pf::sound::RenderCount(), renders);
    std::string said = ::testing::internal::GetCapturedStderr();
    const std::string name = pf::ProgramName();
    EXPECT_EQ(said, name + ": the sound output was lost; trying to open it again now and then\n" +
                        name + ": the sound output is back\n");
    EXPECT_EQ(Settings(), before);
    DWORD status = 0;
    buffer->GetStatus(&status);
    EXPECT_TRUE(status & DSBSTATUS_PLAYING) << "still playing, looped";
    elDraw::CloseScreen();
    elSound::Close();
    pf::Shutdown();
}

// What reaches the window procedure while a message box is up.
bool InBox = false;
std::vector<WPARAM> NotifiedInBox;
std::atomic<bool> EndNotifiedInBox{false};
bool OwnMessageInBox = false;

LRESULT CALLBACK WatchingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (InBox && m == MM_MCINOTIFY) {
        NotifiedInBox.push_back(w);
        EndNotifiedInBox = true;
    }
    if (InBox && m == WM_USER + 5) OwnMessageInBox = true;
    return WindowProc(h, m, w, l);
}

// The box's loop dispatches what is posted to the program's window: its own
// message at once, and the end of the piece (at about 2.96 s), which starts it again.
TEST_F(DesktopSound, PostedMessagesReachTheWindowUnderABox) {
    START_X(false);
    ASSERT_TRUE(OpenMainWindow(WatchingProc, 320, 240));
    elSound::InitMidi();
    ASSERT_EQ(elSound::PlayMidi(CopyPiece().c_str()), 0);
    PostMessage(Program.MainWindow, WM_USER + 5, 0, 0);
    InBox = true;
    InputWhen([&] { return EndNotifiedInBox && x.Find("CHECK"); }, {"key", "Return"});
    MessageBox(Program.MainWindow, "OK", "CHECK", MB_OK);
    InBox = false;
    EXPECT_TRUE(InputSent()) << "the end of the piece did not come under the box";
    EXPECT_TRUE(OwnMessageInBox);
    EXPECT_EQ(NotifiedInBox, (std::vector<WPARAM>{MCI_NOTIFY_SUCCESSFUL}));
    char mode[32] = {};
    mciSendString("status midi mode", mode, sizeof mode, nullptr);
    EXPECT_STREQ(mode, "playing");
    elSound::StopMidi();
    pf::Shutdown();
}

// No device: the saver runs its show without sound and says why on stderr,
// in its one line and nothing else: not with an unknown driver, nor with
// ALSA and no sound card (the card named here does not exist on any machine;
// no sound server is reachable).
TEST_F(DesktopTest, WithoutADeviceTheShowRunsSilentlyAndSaysSoOnce) {
    START_X(false);
    const std::vector<std::vector<std::string>> cases{
        {"SDL_AUDIODRIVER=no-such-driver"},
        {"SDL_AUDIODRIVER=alsa", "ALSA_CARD=morivel-no-such-card",
         "PULSE_SERVER=unix:/nonexistent"}};
    for (const std::vector<std::string>& env : cases) {
        SCOPED_TRACE(env[0]);
        Child child;
        ASSERT_TRUE(RunMorivel(child, {"--frames=30", "/s"}, env, true));
        EXPECT_EQ(child.Wait(20000), 0);
        const std::string text = Errors();
        EXPECT_EQ(text.rfind("morivel: no sound device (", 0), 0u) << text;
        EXPECT_NE(text.find("); running without sound\n"), std::string::npos) << text;
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    }
}

}  // namespace
}  // namespace desktop
