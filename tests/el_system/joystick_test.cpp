// The joysticks: the platform's reading (stand-in device and the headless
// input script), set-up and calibration, and every operation's sequences on a
// scripted joystick.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "el/draw/present.h"
#include "el/system/clock.h"
#include "el/system/input.h"
#include "el/system/joystick.h"
#include "platform/core/system/run_rules.h"
#include "platform/mci.h"
#include "platform/run.h"
#include "platform/testing.h"
#include "platform/window.h"

using namespace elInput;

TEST(Joystick, NothingAttachedReadsAsUnplugged) {
    JOYINFOEX info{};
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNALL;
    EXPECT_EQ(joyGetPosEx(0, &info), JOYERR_UNPLUGGED);
    EXPECT_EQ(joyGetPosEx(1, &info), JOYERR_UNPLUGGED);
    EXPECT_EQ(joyGetPosEx(2, &info), JOYERR_PARMS);
    EXPECT_EQ(joyGetPosEx(0, nullptr), JOYERR_PARMS);
    info.dwSize = 40;
    EXPECT_EQ(joyGetPosEx(0, &info), JOYERR_PARMS);
    EXPECT_EQ(joyConfigChanged(0), JOYERR_NOERROR);
}

TEST(Joystick, InitWithoutJoysticksCentresAtZeroAndClearsTheState) {
    for (JoyState& joy : Joystick) {
        joy.CenterX = joy.CenterY = 5;
        joy.PowerX = joy.PowerY = joy.AxisRate = joy.ButtonRate = 50.0f;
        for (int b = 0; b < JoyButtonCount; ++b) {
            joy.ButtonPower[b] = 80.0f;
            joy.ButtonState[b] = 3;
        }
    }
    JoyInit();
    for (const JoyState& joy : Joystick) {
        EXPECT_EQ(joy.CenterX, 0);
        EXPECT_EQ(joy.CenterY, 0);
        EXPECT_EQ(joy.PowerX, 0.0f);
        EXPECT_EQ(joy.PowerY, 0.0f);
        EXPECT_EQ(joy.AxisRate, 0.0f);
        EXPECT_EQ(joy.ButtonRate, 0.0f);
        for (int b = 0; b < JoyButtonCount; ++b) {
            EXPECT_EQ(joy.ButtonPower[b], 0.0f);
            EXPECT_EQ(joy.ButtonState[b], 0);
        }
    }
}

DWORD SeenFlags = 0, SeenSize = 0;

// Joystick 0 rests at (32767, 32000); joystick 1 is not attached.
MMRESULT FirstJoystickOnly(UINT id, JOYINFOEX* info) {
    SeenFlags = info->dwFlags;
    SeenSize = info->dwSize;
    if (id != 0) return JOYERR_UNPLUGGED;
    info->dwXpos = 32767;
    info->dwYpos = 32000;
    return JOYERR_NOERROR;
}

TEST(Joystick, CalibrationTakesTheRestingPosition) {
    pf::SetJoystickDevice(FirstJoystickOnly);
    Joystick[1].CenterX = 9;
    JoyInit();
    EXPECT_EQ(SeenFlags, 0x8FFu);
    EXPECT_EQ(SeenSize, 52u);
    EXPECT_EQ(Joystick[0].CenterX, 32767);
    EXPECT_EQ(Joystick[0].CenterY, 32000);
    EXPECT_EQ(Joystick[1].CenterX, 0);
    EXPECT_EQ(Joystick[1].CenterY, 0);
    pf::SetJoystickDevice(nullptr);
}

namespace {

// A headless run whose input script moves the joysticks: frame n of the
// script is reached after n presented frames.
class ScriptedJoystick : public ::testing::Test {
protected:
    void Run(const std::string& script) {
        std::string name = testing::TempDir() + "script-XXXXXX";
        const int fd = mkstemp(name.data());
        ASSERT_GE(fd, 0);
        ASSERT_EQ(write(fd, script.data(), script.size()), ssize_t(script.size()));
        close(fd);
        path_ = name;
        pf::Options options;
        options.inputFile = path_;
        ASSERT_TRUE(pf::Start(options));
        Deliver();
        JoyInit();
    }
    void TearDown() override {
        pf::Shutdown();
        if (!path_.empty()) unlink(path_.c_str());
    }
    // Ends a frame: the next frame's script events are delivered.
    void NextFrame() {
        static const std::uint16_t pixel = 0;
        pf::PresentFrame(pf::FrameView{&pixel, 1, 1, 2, 16, 0xF800, 0x07E0, 0x001F});
        Deliver();
    }
    static void Deliver() {
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
    }
    std::string path_;
};

constexpr int Centre = 32767;

}  // namespace

TEST_F(ScriptedJoystick, ReadingsFollowTheScriptAndTheDeadZone) {
    Run("0 joy 0 32000 33800 5\n"
        "1 joy 1 0 65535 0x80000001\n"
        "2 joyoff 0\n");
    EXPECT_EQ(Joystick[0].CenterX, Centre);  // within the dead zone
    EXPECT_EQ(Joystick[0].CenterY, 33800);  // just outside
    EXPECT_EQ(Joystick[1].CenterX, 0);  // not attached yet
    JOYINFOEX info{};
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNX | JOY_RETURNY | JOY_RETURNBUTTONS | JOY_RETURNPOV;
    ASSERT_EQ(joyGetPosEx(0, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.dwXpos, 32000u);  // no dead zone asked for
    EXPECT_EQ(info.dwButtons, 5u);
    EXPECT_EQ(info.dwButtonNumber, 2u);
    EXPECT_EQ(info.dwPOV, JOY_POVCENTERED);
    EXPECT_EQ(JoyButton(1, 1), 0);
    NextFrame();
    EXPECT_EQ(JoyButton(1, 1), 1);
    EXPECT_EQ(JoyButton(1, 32), 1);
    EXPECT_EQ(JoyButton(1, 2), 0);
    EXPECT_EQ(JoyButton(1, 33), 0);
    int x = -1, y = -1;
    JoyPosition(1, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 65535);
    NextFrame();  // unplugged: nothing pressed, centred
    int held[4] = {9, 9, 9, 9};
    JoyButtons(0, held);
    EXPECT_EQ(held[0] + held[1] + held[2] + held[3], 0);
    EXPECT_EQ(JoyKeypad(0), 5);
    JoyPosition(0, &x, &y);
    EXPECT_EQ(x + y, 0);
    JoyDirection(0, &x, &y);
    EXPECT_EQ(x + y, 0);
}

TEST_F(ScriptedJoystick, ButtonEdgeStatesAndTheBlock) {
    Run("0 joy 0 32767 32767 0\n"
        "1 joy 0 32767 32767 1\n"   // held over three readings
        "4 joy 0 32767 32767 0\n"   // released
        "6 joy 0 32767 32767 1\n"
        "7 joy 0 32767 32767 0\n"   // released, then pressed at once
        "8 joy 0 32767 32767 1\n"
        "9 joyoff 0\n"
        "10 joy 0 32767 32767 1\n");
    const int want[] = {0, 1, 3, 3, 2, 0, 1, 2, 3};
    for (int w : want) {
        EXPECT_EQ(JoyButtonState(0, 1), w);
        NextFrame();
    }
    // Unplugged: 0, and the stored state stays.
    EXPECT_EQ(JoyButtonState(0, 1), 0);
    EXPECT_EQ(Joystick[0].ButtonState[0], 3);
    NextFrame();
    // A running transition blocks: 0 stored, so the next reading is a new press.
    elDraw::Transition.Counter = 4;
    EXPECT_EQ(JoyButtonState(0, 1), 0);
    int states[4] = {9, 9, 9, 9};
    JoyButtonStates(0, states);
    EXPECT_EQ(states[0], 0);
    elDraw::Transition.Counter = 0;
    Input.CaptureMode = 1;
    EXPECT_EQ(JoyButtonState(0, 1), 0);
    Input.CaptureMode = 0;
    JoyButtonStates(0, states);
    EXPECT_EQ(states[0], 1);
    EXPECT_EQ(states[1], 0);
    EXPECT_EQ(JoyButtonState(0, 1), 3);
}

TEST_F(ScriptedJoystick, ButtonPowersGrowWhileHeld) {
    Run("0 joy 0 32767 32767 3\n"
        "5 joy 0 32767 32767 2\n"
        "6 joyoff 0\n");
    JoySetRates(0, 0.0f, 50.0f);
    elSystem::FrameDelta = 0.5f;
    const int want[] = {25, 50, 75, 100, 100};
    for (int w : want) {
        EXPECT_EQ(JoyButtonPower(0, 1), w);
        NextFrame();
    }
    EXPECT_EQ(JoyButtonPower(0, 1), 0);  // let go
    int powers[4] = {};
    JoyButtonPowers(0, powers);  // button 2 held since the start
    EXPECT_EQ(powers[0], 0);
    EXPECT_EQ(powers[1], 25);
    NextFrame();
    // Unplugged: the outputs are 0; JoyButtonPowers keeps the powers, JoyButtonPower drops them.
    JoyButtonPowers(0, powers);
    EXPECT_EQ(powers[1], 0);
    EXPECT_EQ(Joystick[0].ButtonPower[1], 25.0f);
    EXPECT_EQ(JoyButtonPower(0, 2), 0);
    EXPECT_EQ(Joystick[0].ButtonPower[1], 0.0f);
    // JoyClear drops every power and keeps rates and edge states.
    Joystick[1].PowerX = Joystick[0].ButtonPower[3] = 40.0f;
    Joystick[0].ButtonState[2] = 3;
    JoyClear();
    EXPECT_EQ(Joystick[1].PowerX, 0.0f);
    EXPECT_EQ(Joystick[0].ButtonPower[3], 0.0f);
    EXPECT_EQ(Joystick[0].ButtonState[2], 3);
    EXPECT_EQ(Joystick[0].ButtonRate, 50.0f);
}

TEST_F(ScriptedJoystick, DirectionsAndKeypadDigits) {
    // The nine digits, then the thresholds: half the centre, centre + half.
    Run("0 joy 0 32767 32767 0\n"
        "1 joy 0 0 0 0\n      2 joy 0 32767 0 0\n      3 joy 0 65535 0 0\n"
        "4 joy 0 0 32767 0\n  5 joy 0 32767 32767 0\n  6 joy 0 65535 32767 0\n"
        "7 joy 0 0 65535 0\n  8 joy 0 32767 65535 0\n  9 joy 0 65535 65535 0\n"
        "10 joy 0 16383 49150 0\n"
        "11 joy 0 16384 49149 0\n");
    int centreX = 0, centreY = 0;
    JoyGetCenter(0, &centreX, &centreY);
    EXPECT_EQ(centreX, Centre);
    EXPECT_EQ(centreY, Centre);
    NextFrame();
    for (int digit : {7, 8, 9, 4, 5, 6, 1, 2, 3}) {
        EXPECT_EQ(JoyKeypad(0), digit);
        NextFrame();
    }
    int x = 9, y = 9;
    JoyDirection(0, &x, &y);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, 1);
    NextFrame();
    JoyDirection(0, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

// A joystick plugged in after set-up (or plugged in again, perhaps another
// device under the same number) takes its first reading as its centre, as
// set-up would have.
TEST_F(ScriptedJoystick, AJoystickPluggedInLaterTakesItsFirstReadingAsCentre) {
    Run("10 joy 1 30000 36000 0\n"
        "11 joy 1 65535 36000 0\n"
        "12 joyoff 1\n"
        "13 joy 1 20000 20000 0\n"
        "14 joy 1 20000 0 0\n");
    const int want[] = {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 6, 5, 5, 8};  // frames 0..14
    int x = -1, y = -1;
    for (int frame = 0; frame < 15; ++frame) {
        EXPECT_EQ(JoyKeypad(1), want[frame]) << frame;
        JoyGetCenter(1, &x, &y);
        if (frame >= 10) {
            const std::pair<int, int> centre = frame <= 12 ? std::make_pair(30000, 36000) : std::make_pair(20000, 20000);
            EXPECT_EQ(std::make_pair(x, y), centre) << frame;
        }
        NextFrame();
    }
}

TEST_F(ScriptedJoystick, AxisPowersSwingAndReturn) {
    Run("0 joy 0 32767 32767 0\n"
        "1 joy 0 65535 32767 0\n"   // right for 0.3 s
        "4 joy 0 32767 32767 0\n"   // released
        "6 joy 0 0 32767 0\n"       // left against a positive power, through 0
        "10 joyoff 0\n"
        "11 joy 0 32767 32767 0\n"
        "15 joy 0 65535 65535 0\n"
        "16 joy 0 0 0 0\n");
    JoySetRates(0, 100.0f, 0.0f);
    elSystem::FrameDelta = 0.1f;
    NextFrame();
    const int wantX[] = {10, 20, 30, 20, 10, 0, -10, -20, -30, 0, -20, -10, 0, 0};
    int x = 9, y = 9;
    for (int i = 0; i < 14; ++i) {
        JoyAnalog(0, &x, &y);
        EXPECT_EQ(x, wantX[i]) << i;  // the unplugged reading gives 0 and keeps -30
        EXPECT_EQ(y, 0);
        NextFrame();
    }
    // The limits are exactly 100 and -100.
    for (float start : {95.0f, -95.0f}) {
        Joystick[0].PowerX = Joystick[0].PowerY = start;
        JoyAnalog(0, &x, &y);
        EXPECT_EQ(Joystick[0].PowerX, start > 0 ? 100.0f : -100.0f);
        EXPECT_EQ(Joystick[0].PowerY, start > 0 ? 100.0f : -100.0f);
        NextFrame();
    }
}
