// Joystick set-up and calibration, and the platform's joystick and MCI stand-ins.
#include <gtest/gtest.h>

#include <cstring>

#include "el/system/joystick.h"
#include "platform/mci.h"

using namespace elInput;

TEST(Joystick, NothingAttachedReadsAsUnplugged) {
    JOYINFOEX info{};
    info.dwSize = sizeof info;
    info.dwFlags = JOY_RETURNALL;
    EXPECT_EQ(joyGetPosEx(0, &info), JOYERR_UNPLUGGED);
    EXPECT_EQ(joyGetPosEx(1, &info), JOYERR_UNPLUGGED);
    EXPECT_EQ(joyGetPosEx(2, &info), JOYERR_PARMS);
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

