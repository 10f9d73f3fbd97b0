// Opening and closing the display.
#include "el/draw/display.h"

#include <cmath>
#include <cstring>

#include "el/draw/display_input.h"
#include "el/draw/objects.h"
#include "el/draw/present.h"
#include "el/sound/midi.h"
#include "el/sound/sound.h"
#include "el/system/elSystem.h"
#include "el/system/program_state.h"
#include "el/system/system_internal.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace elDraw {

ScreenState Display;
PixelFormatInfo Format;
RECT ClipRect = {0, 0, 0, 0};
std::int32_t SineTable[SineTableSize];

namespace {

// A message box brings the window system's surface forward first, so that it
// shows over a full-screen display.
[[maybe_unused]] const bool BoxesShowOverTheDisplay = (elSystem::Upward.BeforeMessageBox = [] {
    if (Display.DirectDraw) Display.DirectDraw->FlipToGDISurface();
}, true);

constexpr const char* ScreenWhere = "elDraw::Screen";

int ScreenError(const char* message) { return elSystem::Error(ScreenWhere, message); }

bool FlipLayout() { return Display.FullScreen && Display.FlipChain; }

DDSURFACEDESC Description(DWORD flags, DWORD caps) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = flags;
    desc.ddsCaps.dwCaps = caps;
    return desc;
}

// An off-screen surface of the display's size.
HRESULT CreateScreenSized(DWORD placement, IDirectDrawSurface** out) {
    DDSURFACEDESC desc = Description(DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH,
                                         DDSCAPS_OFFSCREENPLAIN | placement);
    desc.dwWidth = DWORD(Display.Width);
    desc.dwHeight = DWORD(Display.Height);
    return Display.DirectDraw->CreateSurface(&desc, out, nullptr);
}

bool SetMode() {
    if (!Display.FullScreen) return true;
    HRESULT hr = Display.DirectDraw->SetDisplayMode(Display.Width, Display.Height,
                                                        Display.ColorDepth);
    if (FAILED(hr) && Display.ColorDepth == 32) {
        Display.ColorDepth = 24;
        hr = Display.DirectDraw->SetDisplayMode(Display.Width, Display.Height, 24);
    }
    return SUCCEEDED(hr);
}

int CreatePrimaryAndBack(DWORD placement) {
    DDSURFACEDESC desc;
    if (FlipLayout()) {
        desc = Description(DDSD_CAPS | DDSD_BACKBUFFERCOUNT,
                           DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX |
                               DDSCAPS_3DDEVICE);
        desc.dwBackBufferCount = 1;
    } else {
        desc = Description(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE | placement);
    }
    if (FAILED(Display.DirectDraw->CreateSurface(&desc, &Display.Primary, nullptr)))
        return ScreenError("スプライト(Front)が生成できません");

    HRESULT hr;
    if (FlipLayout()) {
        DDSCAPS caps{DDSCAPS_BACKBUFFER};
        hr = Display.Primary->GetAttachedSurface(&caps, &Display.Back);
    } else {
        hr = CreateScreenSized(placement, &Display.Back);
    }
    if (FAILED(hr)) return ScreenError("スプライト(Back)が取得できません");
    return 1;
}

int AttachClipper() {
    if (!(Program.WindowFlags & 1)) return 1;
    if (FAILED(Display.DirectDraw->CreateClipper(0, &Display.Clipper, nullptr)))
        return ScreenError("クリップが生成できません");
    if (FAILED(Display.Clipper->SetHWnd(0, Program.MainWindow)))
        return ScreenError("クリップにウィンドウハンドルを設定できません");
    if (FAILED(Display.Primary->SetClipper(Display.Clipper)))
        return ScreenError("スプライト(Front)をクリップできません");
    return 1;
}

int CreateWorkObject(int number, DWORD placement, const char* message) {
    ObjectSlot& slot = ObjectTable[number];
    if (FAILED(CreateScreenSized(placement, &slot.Surface))) return ScreenError(message);
    SetSurfaceKey(slot.Surface, 0);
    slot.Key = 0;
    return 1;
}

void ReadStretchCaps() {
    DDCAPS driver{}, emulation{};
    driver.dwSize = sizeof driver;
    emulation.dwSize = sizeof emulation;
    Display.DirectDraw->GetCaps(&driver, &emulation);
    DWORD caps = Display.FlipChain ? driver.dwCaps : emulation.dwCaps;
    Display.HardwareStretch = (caps & DDCAPS_BLTSTRETCH) ? 1 : 0;
}

// Shift and max of one colour mask. A zero mask (a palette format) gives 0 and 0.
void SplitMask(std::uint32_t mask, std::int32_t& shift, std::uint32_t& max) {
    shift = 0;
    while (mask != 0 && !(mask & 1)) {
        mask >>= 1;
        ++shift;
    }
    max = mask;
}

int ReadPixelFormat() {
    DDPIXELFORMAT pixel{};
    pixel.dwSize = sizeof pixel;
    if (FAILED(Display.Back->GetPixelFormat(&pixel)))
        return ScreenError("ピクセル情報が取得できません");
    SplitMask(pixel.dwRBitMask, Format.RedShift, Format.RedMax);
    SplitMask(pixel.dwGBitMask, Format.GreenShift, Format.GreenMax);
    SplitMask(pixel.dwBBitMask, Format.BlueShift, Format.BlueMax);
    Format.HalfMask = ((Format.RedMax >> 1) << Format.RedShift) |
                      ((Format.GreenMax >> 1) << Format.GreenShift) |
                      ((Format.BlueMax >> 1) << Format.BlueShift);
    Format.RedMask = pixel.dwRBitMask;
    Format.GreenMask = pixel.dwGBitMask;
    Format.BlueMask = pixel.dwBBitMask;
    return 1;
}

void FillSineTable() {
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < SineTableSize; ++i)
        SineTable[i] = std::int32_t(std::sin(pi * 2 * i / 360) * 360);
}

void EmptyObjects(int from) {
    for (int i = from; i < ObjectCount; ++i) ObjectTable[i] = ObjectSlot{};
}

// Surfaces, clipper and work objects; 1 when all are made.
int OpenSurfaces(int type) {
    DWORD placement = (type == 1 || type == 3) ? 0 : DDSCAPS_SYSTEMMEMORY;
    DWORD level = Display.FullScreen
                          ? DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT | DDSCL_EXCLUSIVE
                          : DDSCL_NORMAL;
    if (FAILED(Display.DirectDraw->SetCooperativeLevel(Program.MainWindow, level))) return 0;
    if (!SetMode()) return 0;
    if (!CreatePrimaryAndBack(placement)) return 0;
    if (!AttachClipper()) return 0;
    if (type == 3) placement = DDSCAPS_SYSTEMMEMORY;
    if (!CreateWorkObject(0, placement, "スプライト(Buffer)が生成できません")) return 0;
    if (!CreateWorkObject(1, placement, "スプライト(Screen)が生成できません")) return 0;
    ReadStretchCaps();
    return ReadPixelFormat();
}

// Without a sound device the sound table and the music state are left as
// they are; the waits, the font record, the joystick and the cursor clip
// never depend on it.
void StartOtherSubsystems(bool sound) {
    if (sound) {
        elSound::InitObjects();
        elSound::InitMidi();
    }
    elSystem::InitWaits();
    AllocFont();
    elInput::JoyInit();
    if (Program.CursorClipOption) elInput::ClipCursorToScreen();
}

}  // namespace

int Screen(int width, int height, int type) {
    if (width == -1) {
        width = Program.ClientWidth;
        height = Program.ClientHeight;
    }
    Display.Width = width;
    Display.Height = height;
    SetClip(0, 0, width, height);

    DirectDrawEnumerate(FindDevice, &Display.DirectDraw);
    if (!Display.DirectDraw &&
        FAILED(DirectDrawCreate(nullptr, &Display.DirectDraw, nullptr))) {
        Display.DirectDraw = nullptr;
        return 0;
    }
    if (!OpenSurfaces(type)) return 0;

    FillSineTable();
    EmptyObjects(2);
    Overlay.Page = 0;
    Overlay.Backdrop = 0;
    const int sound = elSound::Open();
    StartOtherSubsystems(sound != 0);
    return sound;
}

void SetClip(int left, int top, int right, int bottom) { ClipRect = {left, top, right, bottom}; }

BOOL CALLBACK FindDevice(GUID* guid, char* description, char* driverName, void* context) {
    auto* slot = static_cast<IDirectDraw**>(context);
    Display.FlipChain = 0;
    if (!guid) return DDENUMRET_OK;
    IDirectDraw* device = nullptr;
    if (FAILED(DirectDrawCreate(guid, &device, nullptr)) || !device) {
        *slot = nullptr;
        return DDENUMRET_OK;
    }
    DDCAPS driver{}, emulation{};
    driver.dwSize = sizeof driver;
    emulation.dwSize = sizeof emulation;
    device->GetCaps(&driver, &emulation);
    if ((driver.dwCaps & DDCAPS_3D) && (driver.ddsCaps.dwCaps & DDSCAPS_TEXTURE)) {
        *slot = device;
        Display.FlipChain = 1;
        return DDENUMRET_CANCEL;
    }
    *slot = nullptr;
    device->Release();
    return DDENUMRET_OK;
}

void CloseScreen() {
    if (Display.DirectDraw) {
        for (ObjectSlot& slot : ObjectTable) {
            if (!slot.Surface) continue;
            slot.Surface->Release();
            slot = ObjectSlot{};
        }
        if (Display.Primary) Display.Primary->Release();
        Display.Primary = nullptr;
        if (FlipLayout() && Display.Back) Display.Back->Release();
        // In the other layouts the back buffer and clipper go with the device.
        Display.Back = nullptr;
        Display.Clipper = nullptr;
        if (Display.FullScreen) {
            Display.DirectDraw->RestoreDisplayMode();
            Display.DirectDraw->SetCooperativeLevel(Program.MainWindow, DDSCL_NORMAL);
        }
        Display.DirectDraw->Release();
        Display.DirectDraw = nullptr;
    }
    if (Display.FullScreen || Program.PopupWindow) ShowWindow(Program.MainWindow, SW_MINIMIZE);
}

int GetDesktopDepth() {
    HDC dc = GetDC(Program.MainWindow);
    int depth = GetDeviceCaps(dc, BITSPIXEL);
    ReleaseDC(Program.MainWindow, dc);
    return depth;
}

int IsWindowed() { return Display.FullScreen == 0 ? 1 : 0; }

void SetDepth32() { Display.ColorDepth = 32; }

}  // namespace elDraw
