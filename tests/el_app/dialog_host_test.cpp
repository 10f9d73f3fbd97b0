// The modeless dialog host: open, finish, destroy, the About box cycle, the controls.
#include <gtest/gtest.h>

#include <cstring>

#include "el/app/dialog_host.h"
#include "el/app/host_state.h"
#include "el/system/input.h"
#include "platform/core/window/input.h"
#include "platform/dialog.h"
#include "platform/testing.h"
#include "tests/support/win_main_fixture.h"

using namespace pf;

namespace {

// Runs loop passes while the loop would not block, up to a bound.
template <class Done>
bool PumpUntil(Done done, int maxPasses = 200) {
    for (int i = 0; i < maxPasses && !done(); ++i) {
        if (QueuedMessageCount() == 0 && Host.Active == 0) return done();
        if (!elSystem::MessageLoopPass()) return done();
    }
    return done();
}

TEST(AboutBox, CloseBoxMakesItComeBackAndOkEnds) {
    ASSERT_TRUE(Start(HeadlessOptions("")));
    RegisterResources();
    char args[] = "/c";
    ASSERT_TRUE(StartSaver(GetModuleHandle(nullptr), args, SW_SHOWNORMAL));
    ASSERT_TRUE(PumpUntil([] { return DialogOpen == 1; }));
    HWND first = Dialog;
    ASSERT_TRUE(IsWindow(first));
    EXPECT_EQ(Host.Active, 0) << "frames stop while the box is up";
    EXPECT_EQ(Input.ImeEnabled, 1);
    EXPECT_EQ(Host.ExitOnKey, 0);
    EXPECT_EQ(Host.ExitOnMouse, 0);
    char caption[16] = {};
    GetWindowText(first, caption, sizeof caption);
    EXPECT_STREQ(caption, "ABOUT");

    PressCloseBox(first);
    ASSERT_TRUE(PumpUntil([&] { return DialogOpen == 1 && Dialog != first; }));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(Input.ImeEnabled, 1);

    ClickControl(Dialog, 1000);
    bool ended = false;
    for (int i = 0; i < 50 && !ended && (QueuedMessageCount() > 0 || Host.Active); ++i)
        ended = !elSystem::MessageLoopPass();
    EXPECT_TRUE(ended) << "OK ends the program";
    EXPECT_EQ(Host.ExitState, 2);
}

TEST(AboutBox, EnterIsOkAndEscapeDoesNothing) {
    ASSERT_TRUE(Start(HeadlessOptions("")));
    RegisterResources();
    char args[] = "/c";
    ASSERT_TRUE(StartSaver(GetModuleHandle(nullptr), args, SW_SHOWNORMAL));
    ASSERT_TRUE(PumpUntil([] { return DialogOpen == 1; }));
    PostKey(WM_KEYDOWN, VK_ESCAPE);
    while (QueuedMessageCount() > 0) elSystem::MessageLoopPass();
    EXPECT_EQ(DialogOpen, 1);
    EXPECT_EQ(Host.ExitState, 0);
    PostKey(WM_KEYDOWN, VK_RETURN);
    while (QueuedMessageCount() > 0 && elSystem::MessageLoopPass()) {
    }
    EXPECT_EQ(Host.ExitState, 2);
}

// A dialog of our own with the kinds of controls the operations address.
const DialogItem ControlItems[] = {
    {"LISTBOX", "", 10, WS_TABSTOP, 0, 0, 50, 50},
    {"COMBOBOX", "", 11, WS_TABSTOP, 0, 60, 50, 12},
    {"EDIT", "start", 12, WS_TABSTOP, 0, 80, 50, 12},
    {"BUTTON", "a", 13, BS_AUTORADIOBUTTON, 60, 0, 40, 10},
    {"BUTTON", "b", 14, BS_AUTORADIOBUTTON, 60, 12, 40, 10},
    {"BUTTON", "OK", 1000, BS_DEFPUSHBUTTON | WS_TABSTOP, 60, 40, 40, 14},
};
const DialogTemplate ControlsTemplate{
    WS_POPUP | WS_CAPTION | DS_SETFONT, 0, 0, 120, 100, "T", 9, "x", 0x0411, 6, ControlItems};

class Controls : public testing::Test {
protected:
    void SetUp() override {
        AddResource(RT_DIALOG, MAKEINTRESOURCE(300), &ControlsTemplate, sizeof ControlsTemplate);
        Host.Active = 1;
        ASSERT_EQ(elSystem::OpenDialog(300), 1);
    }
};

TEST_F(Controls, OpenTwiceAndImeState) {
    EXPECT_EQ(elSystem::OpenDialog(300), 0) << "one dialog at a time";
    EXPECT_EQ(Host.Active, 0);
    EXPECT_EQ(Input.ImeEnabled, 1);
    elSystem::FinishDialog();
    EXPECT_EQ(Input.ImeEnabled, 0) << "back to off, as before the dialog";
    EXPECT_EQ(Host.Active, 1);
    DestroyWindow(Dialog);
    EXPECT_EQ(DialogOpen, 0);
}

TEST(DialogIme, StaysOnWhenItWasOn) {
    AddResource(RT_DIALOG, MAKEINTRESOURCE(300), &ControlsTemplate, sizeof ControlsTemplate);
    elSystem::EnableIME(1);
    ASSERT_EQ(elSystem::OpenDialog(300), 1);
    elSystem::FinishDialog();
    EXPECT_EQ(Input.ImeEnabled, 1);
}

TEST_F(Controls, ListComboTextAndRadio) {
    EXPECT_EQ(elSystem::ListAdd(10, "one"), 0);
    EXPECT_EQ(elSystem::ListAdd(10, "two"), 1);
    EXPECT_EQ(elSystem::ListCount(10), 2);
    char buffer[64] = "junk";
    elSystem::ListGetText(10, 1, buffer);
    EXPECT_STREQ(buffer, "two");
    EXPECT_EQ(elSystem::ListGetText(10, 5, buffer), LB_ERR);
    EXPECT_STREQ(buffer, "") << "past the end leaves the empty text";
    elSystem::ListDelete(10, 0);
    elSystem::ListGetText(10, 0, buffer);
    EXPECT_STREQ(buffer, "two");
    elSystem::ListClear(10);
    EXPECT_EQ(elSystem::ListCount(10), 0);

    elSystem::ComboAdd(11, "red");
    elSystem::ComboAdd(11, "blue");
    SendDlgItemMessage(Dialog, 11, CB_SETCURSEL, 1, 0);
    elSystem::ComboGetSelected(11, buffer);
    EXPECT_STREQ(buffer, "blue");

    EXPECT_EQ(elSystem::GetItemText(12, buffer), 5);
    EXPECT_STREQ(buffer, "start");
    elSystem::SetItemText(12, "テキスト");
    elSystem::GetControlText(12, buffer);
    EXPECT_STREQ(buffer, "テキスト");

    elSystem::CheckRadio(13, 14, 14);
    EXPECT_EQ(elSystem::GetRadio(13), 0);
    EXPECT_EQ(elSystem::GetRadio(14), 1);
    elSystem::SetCheck(13, 1);
    EXPECT_EQ(elSystem::GetCheck(13), 1);
}

}  // namespace
