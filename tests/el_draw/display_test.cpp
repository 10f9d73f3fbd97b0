// Display setup and teardown.
#include <cstdio>
#include <filesystem>

#include "draw_support.h"
#include "el/app/host_state.h"
#include "el/sound/midi.h"
#include "el/sound/sound.h"
#include "el/system/clock.h"
#include "el/system/joystick.h"
#include "el/system/elSystem.h"
#include "platform/system.h"
#include "platform/testing.h"

using namespace drawtest;
using elDraw::Display;
using elDraw::Format;

namespace {

// Opens no screen of its own: layouts, refused depths and failing calls have to be arranged before
// setup runs, so each test does that first.
class DisplayTest : public DrawTest {};

// Arrays run red, green, blue. Each maximum is its mask shifted down, such as 0x07E0 >> 5 = 63.
// halfMask lacks the top bit of each field, so a pixel shifted right by one and masked with it has
// every field halved, with no bit spilling into its neighbour.
struct FormatCase {
    pf::PixelLayout layout;
    std::uint32_t masks[3];
    int shifts[3];
    std::uint32_t maxima[3];
    std::uint32_t halfMask;
};

TEST_F(DisplayTest, PixelFormatFollowsTheBackBuffer) {
    const FormatCase cases[] = {
        {pf::PixelLayout::Rgb565, {0xF800, 0x07E0, 0x001F}, {11, 5, 0}, {31, 63, 31}, 0x7BEF},
        {pf::PixelLayout::Rgb555, {0x7C00, 0x03E0, 0x001F}, {10, 5, 0}, {31, 31, 31}, 0x3DEF},
        {pf::PixelLayout::Rgb888, {0xFF0000, 0xFF00, 0xFF}, {16, 8, 0}, {255, 255, 255}, 0x7F7F7F},
    };
    for (const FormatCase& c : cases) {
        // Set before opening, because setup derives the masks and shifts from the back buffer it
        // creates.
        pf::SetDisplayLayout(c.layout);
        OpenScreen(false);
        EXPECT_EQ(Format.RedMask, c.masks[0]);
        EXPECT_EQ(Format.GreenMask, c.masks[1]);
        EXPECT_EQ(Format.BlueMask, c.masks[2]);
        EXPECT_EQ(Format.RedShift, c.shifts[0]);
        EXPECT_EQ(Format.GreenShift, c.shifts[1]);
        EXPECT_EQ(Format.BlueShift, c.shifts[2]);
        EXPECT_EQ(Format.RedMax, c.maxima[0]);
        EXPECT_EQ(Format.GreenMax, c.maxima[1]);
        EXPECT_EQ(Format.BlueMax, c.maxima[2]);
        EXPECT_EQ(elDraw::PixelFormat.HalfMask, c.halfMask);
        elDraw::CloseScreen();
    }
}

TEST_F(DisplayTest, FullScreenSetupReadiesEverything) {
    // Cleared beforehand so that finding WAIT_IDLE afterwards proves that setup wrote it.
    elSystem::WaitSlot[3] = 0;
    OpenScreen(true);
    EXPECT_NE(Display.DirectDraw, nullptr);
    EXPECT_EQ(Display.FlipChain, 0);
    EXPECT_EQ(Display.HardwareStretch, 1);
    EXPECT_EQ(SurfaceWidth(Display.Back), 640);
    EXPECT_EQ(SurfaceHeight(Display.Back), 480);
    // Setup itself makes these two screen-sized objects, which is why objects created later are
    // numbered from 2.
    for (int n : {0, 1}) {
        ASSERT_NE(elDraw::ObjectTable[n].Surface, nullptr);
        EXPECT_EQ(SurfaceWidth(elDraw::ObjectTable[n].Surface), 640);
        EXPECT_EQ(elDraw::ObjectTable[n].Key, 0);
        EXPECT_EQ(elDraw::ObjectTable[n].Name[0], '\0');
        // Starts at 1 so that reading 0 back shows that a black key was really set on the surface.
        DDCOLORKEY key{1, 1};
        EXPECT_EQ(elDraw::ObjectTable[n].Surface->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
        EXPECT_EQ(key.dwColorSpaceLowValue, 0u);
    }
    EXPECT_EQ(elDraw::ClipRect.right, 640);
    EXPECT_EQ(elDraw::ClipRect.bottom, 480);
    // The later subsystems started.
    EXPECT_EQ(elSound::SoundAvailable, 1);
    EXPECT_EQ(elSound::MidiRepeat, 1);
    EXPECT_EQ(elSystem::WaitSlot[3], elSystem::WAIT_IDLE);
    EXPECT_NE(elDraw::FontRecord, nullptr);
}

TEST_F(DisplayTest, SineTableRows) {
    OpenScreen(false);
    // Entries are 360 times the sine, cut to a whole number: 449 stands for 89 degrees, 359.95,
    // stored as 359. Thirty degrees is pinned at 179, not 180, so rounding to nearest would break
    // this row.
    const int rows[][2] = {{0, 0},      {30, 179},   {90, 360},   {150, 179}, {180, 0},
                           {210, -180}, {270, -360}, {330, -180}, {449, 359}};
    for (auto& row : rows) EXPECT_EQ(elDraw::SineTable[row[0]], row[1]) << row[0];
    // The table runs a quarter turn past 360, so a cosine can be read at angle + 90 without
    // wrapping the index.
    for (int i = 0; i < 90; ++i) EXPECT_EQ(elDraw::SineTable[360 + i], elDraw::SineTable[i]);
}

TEST_F(DisplayTest, Depth32RefusedFallsBackTo24) {
    pf::RefuseDisplayDepth(32);
    // The wish for 32 bits must be stated before opening; setup then replaces it in ColorDepth by
    // the depth it obtained, and the masks follow the 24-bit layout.
    elDraw::SetDepth32();
    OpenScreen(true);
    EXPECT_EQ(Display.ColorDepth, 24);
    EXPECT_EQ(Format.RedMask, 0xFF0000u);
    EXPECT_EQ(Format.HalfMask, 0x7F7F7Fu);
}

TEST_F(DisplayTest, Depth16RefusedFailsSilently) {
    pf::RefuseDisplayDepth(16);
    // Calls Screen directly, since a failed setup is the expected result. Unlike 32 bits, 16 has
    // no lower depth to fall back to, and ColorDepth keeps its value.
    Display.FullScreen = 1;
    BeginCapture();
    EXPECT_EQ(elDraw::Screen(640, 480, 2), 0);
    EXPECT_EQ(EndCapture(), "");
    EXPECT_EQ(Display.ColorDepth, 16);
}

TEST_F(DisplayTest, SilentFailuresBeforeTheSurfaces) {
    for (pf::DisplayCall call : {pf::DisplayCall::DirectDrawCreate,
                                 pf::DisplayCall::SetCooperativeLevel}) {
        pf::FailDisplayCall(call);
        BeginCapture();
        EXPECT_EQ(elDraw::Screen(640, 480, 2), 0);
        EXPECT_EQ(EndCapture(), "");
        // Closing has to cope with a setup that stopped before any surface existed, and it lets
        // the next round start afresh.
        elDraw::CloseScreen();
    }
}

// Makes the nth call of one kind fail during setup and names the text the user must then see. The
// count is needed because setup creates several surfaces through the same call.
struct ErrorCase {
    pf::DisplayCall call;
    int nth;
    int windowFlags;
    const char8_t* message;
};

TEST_F(DisplayTest, EveryFailureReportsItsText) {
    const ErrorCase cases[] = {
        {pf::DisplayCall::CreateSurface, 1, 0, u8"スプライト(Front)が生成できません"},
        {pf::DisplayCall::CreateSurface, 2, 0, u8"スプライト(Back)が取得できません"},
        {pf::DisplayCall::CreateClipper, 1, 1, u8"クリップが生成できません"},
        {pf::DisplayCall::SetHWnd, 1, 1, u8"クリップにウィンドウハンドルを設定できません"},
        {pf::DisplayCall::SetClipper, 1, 1, u8"スプライト(Front)をクリップできません"},
        {pf::DisplayCall::CreateSurface, 3, 0, u8"スプライト(Buffer)が生成できません"},
        {pf::DisplayCall::CreateSurface, 4, 0, u8"スプライト(Screen)が生成できません"},
        {pf::DisplayCall::GetPixelFormat, 1, 0, u8"ピクセル情報が取得できません"},
    };
    for (const ErrorCase& c : cases) {
        Program.WindowFlags = c.windowFlags;
        pf::FailDisplayCall(c.call, c.nth);
        Display.FullScreen = 0;
        BeginCapture();
        EXPECT_EQ(elDraw::Screen(640, 480, 2), 0);
        std::string shown = EndCapture();
        EXPECT_NE(shown.find(U8(u8"elDraw::Screen : ") + U8(c.message)), std::string::npos)
            << shown;
        EXPECT_EQ(elDraw::FontRecord, nullptr);  // no later step ran
        elDraw::CloseScreen();
        pf::FailDisplayCall(c.call, 0);
    }
}

TEST_F(DisplayTest, ThreeDeeDeviceGivesTheFlippingChain) {
    // Registered before opening, because setup looks for a suitable device while it decides on the
    // surface layout.
    pf::AddDisplayDevice();
    OpenScreen(true);
    EXPECT_EQ(Display.FlipChain, 1);
    DDSURFACEDESC desc{};
    // DirectDraw requires dwSize to be filled in before the description is passed to it.
    desc.dwSize = sizeof desc;
    Display.Back->GetSurfaceDesc(&desc);
    EXPECT_TRUE(desc.ddsCaps.dwCaps & DDSCAPS_BACKBUFFER);
}

TEST_F(DisplayTest, ThreeDeeDeviceWhileWindowedKeepsTheSeparateLayout) {
    pf::AddDisplayDevice(DDCAPS_3D, DDSCAPS_TEXTURE);
    pf::SetBltStretchCaps(false);
    OpenScreen(false);
    // FlipChain is 1 here although the window gets a separate back buffer in system memory. The
    // flag alone therefore does not tell that a chain exists; full screen is needed as well.
    EXPECT_EQ(Display.FlipChain, 1);
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    Display.Back->GetSurfaceDesc(&desc);
    EXPECT_FALSE(desc.ddsCaps.dwCaps & DDSCAPS_BACKBUFFER);
    EXPECT_TRUE(desc.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY);
    EXPECT_EQ(Display.HardwareStretch, 0);
}

TEST_F(DisplayTest, DeviceWithoutTextureIsPassedOver) {
    // Two near misses: the first device does 3D but has no texture surfaces, the second has both
    // capabilities but is added with false as its last argument. Neither may turn the flipping
    // chain on.
    pf::AddDisplayDevice(DDCAPS_3D, 0);
    pf::AddDisplayDevice(DDCAPS_3D, DDSCAPS_TEXTURE, false);
    OpenScreen(true);
    EXPECT_EQ(Display.FlipChain, 0);
}

TEST_F(DisplayTest, WidthMinusOneTakesTheClientSize) {
    Program.ClientWidth = 320;
    Program.ClientHeight = 200;
    Display.FullScreen = 0;
    ASSERT_EQ(elDraw::Screen(-1, 999, 2), 1);
    EXPECT_EQ(Display.Width, 320);
    EXPECT_EQ(Display.Height, 200);
    EXPECT_EQ(SurfaceWidth(elDraw::ObjectTable[1].Surface), 320);
    EXPECT_EQ(elDraw::ClipRect.bottom, 200);
}

// Type 1 keeps all surfaces checked here out of system memory, type 3 puts just the object there,
// type 2 puts the front and back buffers there too. The numbers are not in order of growing use of
// system memory.
TEST_F(DisplayTest, PlacementByType) {
    const struct {
        int type;
        bool backInSystem, objectsInSystem;
    } cases[] = {{1, false, false}, {3, false, true}, {2, true, true}};
    for (auto& c : cases) {
        OpenScreen(false, c.type);
        // Reports whether a surface lies in system memory, going by the capabilities it was
        // actually created with.
        auto caps = [](IDirectDrawSurface* s) {
            DDSURFACEDESC desc{};
            desc.dwSize = sizeof desc;
            s->GetSurfaceDesc(&desc);
            return (desc.ddsCaps.dwCaps & DDSCAPS_SYSTEMMEMORY) != 0;
        };
        EXPECT_EQ(caps(Display.Back), c.backInSystem) << c.type;
        EXPECT_EQ(caps(Display.Primary), c.backInSystem) << c.type;
        EXPECT_EQ(caps(elDraw::ObjectTable[0].Surface), c.objectsInSystem) << c.type;
        elDraw::CloseScreen();
    }
}

TEST_F(DisplayTest, CloseScreenTwiceIsHarmless) {
    OpenScreen(true);
    int made = elDraw::CreateObject(16, 16, 2);
    ASSERT_GE(made, 2);
    elDraw::CloseScreen();
    EXPECT_EQ(Display.DirectDraw, nullptr);
    EXPECT_EQ(Display.Primary, nullptr);
    EXPECT_EQ(elDraw::ObjectTable[made].Name[0], '\0');
    EXPECT_EQ(elDraw::ObjectTable[0].Surface, nullptr);
    EXPECT_EQ(pf::LiveSurfaceCount(), 0);
    EXPECT_TRUE(IsIconic(Program.MainWindow));
    elDraw::CloseScreen();
    EXPECT_EQ(Display.DirectDraw, nullptr);
}

TEST_F(DisplayTest, FontRecordFreedOnce) {
    elDraw::AllocFont();
    ASSERT_NE(elDraw::FontRecord, nullptr);
    // The record is a movable global memory handle, so it is locked to get at its bytes and
    // unlocked again before it is freed. A new record must be all zero.
    auto* bytes = static_cast<unsigned char*>(GlobalLock(elDraw::FontRecord));
    for (std::size_t i = 0; i < elDraw::FontRecordSize; ++i) EXPECT_EQ(bytes[i], 0);
    GlobalUnlock(elDraw::FontRecord);
    elDraw::FreeFont();
    EXPECT_EQ(elDraw::FontRecord, nullptr);
    // The first call cleared the handle, which is what keeps this one from freeing the same memory
    // twice.
    elDraw::FreeFont();
}

// Set-up with each kind of sound output: without a sound device the result is
// 0 ("no sound"), and the sound table and music state are left alone, but the
// text, the waits and the joystick are ready as with one.
struct AudioCase {
    const char* name;
    bool none;
    const char* capture;  // "" for none; a path that cannot be made for a failing device
    int result;
};

void PrintTo(const AudioCase& c, std::ostream* out) { *out << c.name; }

class AudioSetupTest : public DrawTest, public ::testing::WithParamInterface<AudioCase> {
protected:
    void SetUp() override {
        std::string dir = testing::TempDir() + "audio-XXXXXX";
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        dir_ = dir;
        script_ = dir_ + "/input";
        std::FILE* f = std::fopen(script_.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("0 joy 0 30000 36000 2\n", f);
        std::fclose(f);
        pf::Options options;
        options.inputFile = script_;
        options.virtualClock = true;
        options.tickStep = 20;
        options.audioNone = GetParam().none;
        if (*GetParam().capture) options.audioCapture = dir_ + GetParam().capture;
        Start(options);
    }
    void TearDown() override {
        DrawTest::TearDown();
        std::filesystem::remove_all(dir_);
    }
    std::string dir_, script_;
};

TEST_P(AudioSetupTest, TextWaitsAndJoystickDoNotNeedSound) {
    const AudioCase& c = GetParam();
    MSG msg;
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);  // the script's joystick is attached
    elSound::MidiRepeat = 0;
    elSound::SoundTable[4].InUse = 1;
    elSystem::WaitSlot[1] = 0;
    Display.FullScreen = 0;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(elDraw::Screen(640, 480, 2), c.result);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.find("message box"), std::string::npos) << said;
    EXPECT_EQ(elSound::SoundAvailable, c.result);
    EXPECT_EQ(elSound::MidiRepeat, c.result) << "the music state is set up with the sound only";
    EXPECT_EQ(elSound::SoundTable[4].InUse, 1 - c.result);

    ASSERT_NE(elDraw::FontRecord, nullptr);
    elDraw::ClearScreen();
    elDraw::ShowFps();  // the meter: white on navy from the top left corner
    EXPECT_EQ(BackPixel(0, 0), 0x0010u);
    elDraw::ClearScreen();
    elDraw::DebugText(100, 200, "debug");
    EXPECT_EQ(BackPixel(100, 200), 0x0010u);

    EXPECT_EQ(elSystem::WaitSlot[1], elSystem::WAIT_IDLE);
    EXPECT_EQ(elSystem::WaitDone(1), 0);
    ASSERT_EQ(elSystem::SetWait(1, 0), 1);
    Sleep(1);  // on the virtual clock
    EXPECT_EQ(elSystem::WaitDone(1), 1);

    int x = 0, y = 0;
    elInput::JoyGetCenter(0, &x, &y);
    EXPECT_EQ(x, 30000);
    EXPECT_EQ(y, 36000);
    EXPECT_EQ(elInput::JoyKeypad(0), 5);
    EXPECT_EQ(elInput::JoyButton(0, 2), 1);
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioSetupTest,
                         ::testing::Values(AudioCase{"capture", false, "/heard.wav", 1},
                                           AudioCase{"none", true, "", 0},
                                           AudioCase{"failing", false, "/missing/heard.wav", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Colour-depth check: windowed runs on a 16-bit desktop asking for 24 bits.
struct DepthCase {
    // Values put into Display before the check.
    int fullScreen, depth;
    const char* name;  // "file" stands for a file name
    // The answer given to any message box the check opens.
    pf::MsgBoxPolicy answer;
    // What the check returns, and whether full screen is set afterwards.
    int result, fullScreenAfter;
    const char8_t* question;  // null: no box at all; u8"" : warning without question
};

// GoogleTest finds this function by its name and the argument type, and uses it to show the
// parameter in failure messages instead of its raw bytes.
void PrintTo(const DepthCase& c, std::ostream* out) {
    *out << (c.fullScreen ? "full" : "windowed") << c.depth << " '" << c.name << "' "
         << (c.answer == pf::MsgBoxPolicy::Yes ? "yes" : "no");
}

class DepthTest : public DrawTest, public ::testing::WithParamInterface<DepthCase> {
protected:
    void SetUp() override {
        pf::Options options;
        options.msgbox = GetParam().answer;
        Start(options);
        // A 16-bit mode set by another device makes the desktop 16 bits deep.
        ASSERT_EQ(DirectDrawCreate(nullptr, &other_, nullptr), DD_OK);
        other_->SetCooperativeLevel(Program.MainWindow, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE);
        ASSERT_EQ(other_->SetDisplayMode(640, 480, 16), DD_OK);
    }
    void TearDown() override {
        other_->Release();
        DrawTest::TearDown();
    }
    IDirectDraw* other_ = nullptr;
};

// Runs one check against the 16-bit desktop and compares the result, the full-screen flag, the
// stored answer, the exit state and the text shown.
TEST_P(DepthTest, WarnsAndAsksForFullScreen) {
    const DepthCase& c = GetParam();
    Display.FullScreen = c.fullScreen;
    Display.ColorDepth = c.depth;
    ASSERT_EQ(elDraw::GetDesktopDepth(), 16);
    // A file of its own per case: the cases may run side by side.
    std::string fileName = "depth_test_" + std::to_string(c.depth) + c.name +
                           std::to_string(int(c.answer)) + ".dat";
    const char* file = fileName.c_str();
    std::string path = std::string(elSystem::ProgramDir(1)) + file;
    // A file left by an aborted run would count as an answer already given, so the check starts
    // without one.
    std::remove(path.c_str());
    bool isFile = std::string(c.name) == "file";

    BeginCapture();
    EXPECT_EQ(elDraw::CheckColorDepth(isFile ? file : c.name), c.result);
    std::string shown = EndCapture();
    EXPECT_EQ(Display.FullScreen, c.fullScreenAfter);
    // Accepting with a file name stores 1 there. In the other cases, such as a refusal or the name
    // *, the value read is 0.
    EXPECT_EQ(elSystem::ReadInt(file), isFile && c.result == 1 ? 1 : 0);
    std::remove(path.c_str());
    EXPECT_EQ(Host.ExitState == 2, c.result == 0);  // refusing quits the program
    if (!c.question) {
        EXPECT_EQ(shown, "");
        return;
    }
    EXPECT_NE(shown.find(U8(u8"　ウィンドウ状態で実行しようとしていますが、画面が65536色以下に"
                            u8"設定されています。\n正しく動作させるには、1670万色以上に設定するか、"
                            u8"フルスクリーンで実行させて下さい。")),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find(U8(c.question)), std::string::npos) << shown;
}

// The question depends on the name passed: * gives the first, a file name the second.
const char8_t* const Switch = u8"フルスクリーンに切り換えますか？";
const char8_t* const Reset = u8"フルスクリーンに設定し直しますか？";

INSTANTIATE_TEST_SUITE_P(
    Cases, DepthTest,
    ::testing::Values(DepthCase{1, 24, "*", pf::MsgBoxPolicy::No, 1, 1, nullptr},
                      DepthCase{0, 15, "*", pf::MsgBoxPolicy::No, 1, 0, nullptr},
                      DepthCase{0, 16, "*", pf::MsgBoxPolicy::No, 1, 0, nullptr},
                      DepthCase{0, 24, "*", pf::MsgBoxPolicy::Yes, 1, 1, Switch},
                      DepthCase{0, 24, "*", pf::MsgBoxPolicy::No, 0, 0, Switch},
                      DepthCase{0, 32, "", pf::MsgBoxPolicy::Yes, 0, 0, u8""},
                      DepthCase{0, 24, "file", pf::MsgBoxPolicy::Yes, 1, 1, Reset},
                      DepthCase{0, 24, "file", pf::MsgBoxPolicy::No, 0, 0, Reset}),
    [](const ::testing::TestParamInfo<DepthCase>& info) {
        // GoogleTest wants unique names of letters and digits, so the * is spelled out: windowed,
        // 24 bits, * and yes give Windowed24AskedYes.
        const DepthCase& c = info.param;
        std::string name = std::string(c.fullScreen ? "FullScreen" : "Windowed") +
                           std::to_string(c.depth);
        name += std::string(c.name) == "*" ? "Asked" : std::string(c.name) == "file" ? "FromFile" : "NoName";
        return name + (c.answer == pf::MsgBoxPolicy::Yes ? "Yes" : "No");
    });

}  // namespace
