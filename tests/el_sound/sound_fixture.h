// A headless platform on a virtual clock whose sound is captured to a WAVE
// file, with a main window and the library's sound device open.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "el/app/host_state.h"
#include "el/sound/midi.h"
#include "el/sound/sound.h"
#include "platform/resources.h"
#include "platform/run.h"
#include "platform/system.h"
#include "platform/testing.h"
#include "platform/window.h"
#include "resources/resources.h"
#include "tests/support/sound_capture.h"

namespace soundtest {

inline LRESULT CALLBACK PlainProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProc(h, m, w, l); }

class SoundRun : public ::testing::Test {
protected:
    void SetUp() override {
        capturePath_ = testing::TempDir() + "capture.wav";
        pf::Options o;
        o.video = "headless";
        o.virtualClock = true;
        o.tickStep = 20;
        o.audioCapture = capturePath_;
        o.windowsDir = "/nonexistent-morivel-windows-dir";
        Customise(o);
        ASSERT_TRUE(pf::Start(o));
        RegisterResources();
        WNDCLASS wc{};
        wc.lpfnWndProc = Proc();
        wc.lpszClassName = "SOUNDRUN";
        RegisterClass(&wc);
        Program.Instance = GetModuleHandle(nullptr);
        Program.MainWindow = CreateWindowEx(0, "SOUNDRUN", "t", WS_POPUP, 0, 0, 64, 64, nullptr, nullptr,
                                            Program.Instance, nullptr);
        ASSERT_EQ(elSound::Open(), 1);
        elSound::InitObjects();
        elSound::InitMidi();
    }
    void TearDown() override {
        if (!finished_) Finish();
        std::remove(capturePath_.c_str());
    }
    virtual void Customise(pf::Options&) {}
    virtual WNDPROC Proc() { return PlainProc; }

    // Lets ms of virtual time pass.
    static void Wait(DWORD ms) { pf::Sleep(ms); }
    // Ends the run and reads what was heard.
    const Capture& Finish() {
        elSound::Close();
        pf::Shutdown();
        finished_ = true;
        EXPECT_TRUE(ReadCapture(capturePath_, heard_));
        return heard_;
    }

    std::string capturePath_;
    Capture heard_;
    bool finished_ = false;
};

}  // namespace soundtest
