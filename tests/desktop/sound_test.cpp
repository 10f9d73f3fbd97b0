// Sound on the desktop backend: the library's sounds and music through the
// SDL audio device while the frame loop runs at the display's refresh, while
// the loop waits for input and while a message box holds it.
// MORIVEL_SOUND_SECONDS sets how long the frame loop runs (default 4).
// SDL_AUDIODRIVER chooses the device; unset, SDL's paced "dummy" device is used.
#include <fstream>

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
        if (!piece_.empty()) std::remove(piece_.c_str());
        DesktopTest::TearDown();
    }
    // Plays the sample every quarter second, across the pans, for ms.
    void Frames(DWORD ms) {
        DWORD until = GetTickCount() + ms;
        int frame = 0;
        while (int(until - GetTickCount()) > 0) {
            MSG msg;
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
            if (frame % 15 == 0) {
                elSound::SetPan(sample_, (frame / 15) % 5 * 50 - 100, -2);
                elSound::Play(sample_, -1);
            }
            elDraw::ClearScreen();
            elDraw::Flip();
            ++frame;
        }
        frames_ += frame;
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
    // Sends input to the X server after ms, from another process.
    void Later(int ms, const std::string& xdotool) {
        std::string command = "sleep " + std::to_string(ms / 1000.0) + "; xdotool " + xdotool;
        helpers_.emplace_back();
        helpers_.back().Start({"/bin/sh", "-c", command}, x.Environment());
    }
    int sample_ = 0;
    long frames_ = 0;
    std::string piece_;
    std::vector<Child> helpers_;
};

TEST_F(DesktopSound, PlaysThroughTheDeviceWithoutUnderruns) {
    START_X(false);
    const char* seconds = std::getenv("MORIVEL_SOUND_SECONDS");
    DWORD ms = DWORD((seconds ? std::atof(seconds) : 4.0) * 1000);
    ASSERT_TRUE(OpenMainWindow(WindowProc, 640, 480));
    elDraw::Display.FullScreen = 0;
    ASSERT_EQ(elDraw::Screen(640, 480, 2), 1);
    sample_ = elSound::LoadObject("SAMPLE", 4);
    ASSERT_EQ(elSound::PlayMidi(CopyPiece().c_str()), 0);

    std::uint64_t rendersBefore = pf::sound::RenderCount();
    DWORD start = GetTickCount();
    Frames(ms / 2);
    Later(1500, "mousemove 5 5");
    WaitMessage();  // the loop held until input comes
    Later(1500, "key Return");
    MessageBox(Program.MainWindow, "OK", "MORIVEL", MB_OK);  // answered by the key
    Frames(ms / 2);
    DWORD elapsed = GetTickCount() - start;

    EXPECT_EQ(pf::sound::StreamUnderruns(), 0u);
    EXPECT_EQ(elSound::MidiOpen, 1);  // still repeating
    // The device took 1024-frame blocks all the while.
    double blocks = double(elapsed) / 1000 * pf::sound::MixRate() / 1024;
    EXPECT_GT(double(pf::sound::RenderCount() - rendersBefore), blocks * 0.9);
    EXPECT_GT(frames_, long(ms / 1000 * 30));
    std::printf("%lu ms, %ld frames, %llu device blocks (%.0f due), %u music underruns\n",
                (unsigned long)elapsed, frames_,
                (unsigned long long)(pf::sound::RenderCount() - rendersBefore), blocks,
                pf::sound::StreamUnderruns());
    elDraw::CloseScreen();
    elSound::Close();
    pf::Shutdown();
}

// What reaches the window procedure while a message box is up.
bool InBox = false;
std::vector<WPARAM> NotifiedInBox;
bool OwnMessageInBox = false;

LRESULT CALLBACK WatchingProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (InBox && m == MM_MCINOTIFY) NotifiedInBox.push_back(w);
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
    Later(4000, "key Return");
    InBox = true;
    MessageBox(Program.MainWindow, "OK", "MORIVEL", MB_OK);
    InBox = false;
    EXPECT_TRUE(OwnMessageInBox);
    EXPECT_EQ(NotifiedInBox, (std::vector<WPARAM>{MCI_NOTIFY_SUCCESSFUL}));
    char mode[32] = {};
    mciSendString("status midi mode", mode, sizeof mode, nullptr);
    EXPECT_STREQ(mode, "playing");
    elSound::StopMidi();
    pf::Shutdown();
}

// No device: the saver runs its show without sound, and says why on stderr.
TEST_F(DesktopSound, WithoutADeviceTheShowRunsSilently) {
    START_X(false);
    std::string said = testing::TempDir() + "said.txt";
    Child child;
    ASSERT_TRUE(child.Start({"/bin/sh", "-c",
                             std::string(MORIVEL_EXE) + " --frames=30 /s 2> " + said},
                            [&] {
                                auto env = x.Environment();
                                env.push_back("SDL_AUDIODRIVER=no-such-driver");
                                return env;
                            }()));
    EXPECT_EQ(child.Wait(20000), 0);
    std::ifstream in(said);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(said.c_str());
    EXPECT_NE(text.find("morivel: no sound device ("), std::string::npos) << text;
    EXPECT_NE(text.find("); running without sound"), std::string::npos) << text;
}

}  // namespace
}  // namespace desktop
