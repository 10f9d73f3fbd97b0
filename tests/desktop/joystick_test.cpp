// The desktop backend's joysticks, driven through SDL's virtual joysticks: a
// game controller and a plain joystick read through the library's joystick
// operations, plugged in and out while running.
#include <SDL.h>

#include <cstdlib>

#include "desktop_fixture.h"
#include "el/system/joystick.h"
#include "platform/run.h"
#include "platform/testing.h"

namespace desktop {
namespace {

class DesktopJoystick : public DesktopTest {
protected:
    void StartBackend() {
        for (const std::string& e : x.Environment()) {
            const std::size_t eq = e.find('=');
            setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        pf::Options options;
        options.video = "sdl";
        options.audioNone = true;
        ASSERT_TRUE(pf::Start(options));
    }
    void TearDown() override {
        for (SDL_Joystick* j : opened_) SDL_JoystickClose(j);
        pf::Shutdown();
        DesktopTest::TearDown();
    }
    // Attaches a virtual joystick and opens it to move its controls.
    SDL_Joystick* Attach(SDL_JoystickType type, int axes, int buttons, int hats) {
        const int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* j = SDL_JoystickOpen(index);
        EXPECT_NE(j, nullptr) << SDL_GetError();
        opened_.push_back(j);
        return j;
    }
    void Detach(SDL_Joystick* j) {
        const int index = DeviceIndexOf(j);
        std::erase(opened_, j);
        SDL_JoystickClose(j);
        ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    }
    static int DeviceIndexOf(SDL_Joystick* j) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == SDL_JoystickInstanceID(j)) return i;
        return -1;
    }
    std::vector<SDL_Joystick*> opened_;
};

TEST_F(DesktopJoystick, AVirtualControllerAndJoystickDriveTheLibrarysJoysticks) {
    START_X(false);
    StartBackend();
    using namespace elInput;

    // A game controller becomes joystick 0: left stick, A B X Y as buttons 1 to 4.
    SDL_Joystick* pad = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                               SDL_CONTROLLER_BUTTON_MAX, 0);
    JoyInit();
    EXPECT_EQ(Joystick[0].CenterX, 32767);
    EXPECT_EQ(Joystick[0].CenterY, 32767);
    EXPECT_EQ(Joystick[1].CenterX, 0);  // nothing attached as 1
    EXPECT_EQ(JoyKeypad(0), 5);

    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    EXPECT_EQ(JoyKeypad(0), 9);
    int x = 0, y = 0;
    JoyPosition(0, &x, &y);
    EXPECT_EQ(x, 65535);
    EXPECT_EQ(y, 0);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);  // the D-pad steers too
    EXPECT_EQ(JoyKeypad(0), 4);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0);

    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_Y, 1);
    EXPECT_EQ(JoyButtonState(0, 1), 1);
    EXPECT_EQ(JoyButtonState(0, 1), 3);
    int held[4] = {};
    JoyButtons(0, held);
    EXPECT_EQ(held[0] * 1000 + held[1] * 100 + held[2] * 10 + held[3], 1001);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, 0);
    EXPECT_EQ(JoyButtonState(0, 1), 2);
    EXPECT_EQ(JoyButtonState(0, 1), 0);

    // A plain joystick takes the next free number; its axes 0 and 1 and hat steer.
    SDL_Joystick* stick = Attach(SDL_JOYSTICK_TYPE_ARCADE_STICK, 2, 6, 1);
    EXPECT_EQ(JoyKeypad(1), 5);  // absent at set-up: its first reading is its centre
    EXPECT_EQ(Joystick[1].CenterX, 32767);
    EXPECT_EQ(Joystick[1].CenterY, 32767);
    SDL_JoystickSetVirtualAxis(stick, 0, -32768);
    SDL_JoystickSetVirtualButton(stick, 5, 1);
    JoyPosition(1, &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 32767);
    EXPECT_EQ(JoyButton(1, 6), 1);
    SDL_JoystickSetVirtualAxis(stick, 0, 0);
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_DOWN);
    EXPECT_EQ(JoyKeypad(1), 2);

    // Unplugged: joystick 0 reads as nothing from the next reading on; plugged
    // back in, the device takes number 0 again.
    Detach(pad);
    EXPECT_EQ(JoyButton(0, 4), 0);
    EXPECT_EQ(JoyKeypad(0), 5);
    EXPECT_EQ(JoyKeypad(1), 2);
    pad = Attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                 SDL_CONTROLLER_BUTTON_MAX, 0);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, 1);
    EXPECT_EQ(JoyButton(0, 3), 1);
    EXPECT_EQ(JoyButton(1, 6), 1);
}

}  // namespace
}  // namespace desktop
