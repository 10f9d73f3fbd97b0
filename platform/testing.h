// The platform's hooks for tests, not installed: the start and shutdown
// without RunProgram, and what tests set or look at of the display device
// (pixel formats, extra devices, refused modes, injected faults, lost
// surfaces, the frames presented), the windows, the sound buffers, the
// joystick and the resources.
#pragma once
#include <vector>

#include "platform/core/system/options.h"
#include "platform/ddraw.h"
#include "platform/joystick.h"

namespace pf {

// Starts and stops the platform without RunProgram.
bool Start(const Options& options);
void Shutdown();

// The window's WS_EX_TOPMOST state.
BOOL IsTopmost(HWND hwnd);

// Sound buffers alive (created and not yet released).
int LiveSoundBufferCount();

// A stand-in joystick device: joyGetPosEx passes its calls to it instead of
// reading the backend; null goes back to the backend.
using JoystickDevice = MMRESULT (*)(UINT id, JOYINFOEX* info);
void SetJoystickDevice(JoystickDevice device);

// Every resource added so far forgotten.
void ClearResources();

// Frames presented, beeps and message boxes of this run so far.
long RunFrameCount();
int RunBeepCount();
int RunMessageBoxCount();

enum class PixelLayout { Rgb565, Rgb555, Rgb888, Xrgb8888 };

// The layout of surfaces made while no display mode is set. A 16-bit layout
// (Rgb565, the default, or Rgb555) is also the layout of 16-bit display modes;
// 24- and 32-bit modes always give Rgb888 and Xrgb8888.
void SetDisplayLayout(PixelLayout layout);

// SetDisplayMode refuses a refused depth with DDERR_INVALIDMODE. By default
// 16, 24 and 32 are accepted.
void RefuseDisplayDepth(int bpp, bool refused = true);

// Whether GetCaps reports DDCAPS_BLTSTRETCH (and Blt stretches). Default true.
void SetBltStretchCaps(bool available);

// Adds a display device that DirectDrawEnumerate reports after the primary
// display driver, with these driver caps and driver surface caps.
void AddDisplayDevice(DWORD driverCaps = DDCAPS_3D | DDCAPS_BLT | DDCAPS_BLTSTRETCH,
                      DWORD surfaceCaps = DDSCAPS_TEXTURE | DDSCAPS_3DDEVICE,
                      bool creatable = true);

// Injected faults: the nth call of that kind from now on (1 = the next one)
// returns result instead of doing its work. nth 0 cancels.
enum class DisplayCall {
    DirectDrawCreate,
    SetCooperativeLevel,
    SetDisplayMode,
    CreateSurface,
    CreateClipper,
    SetHWnd,
    SetClipper,
    GetPixelFormat,
    Lock,
    GetDC,
};
void FailDisplayCall(DisplayCall call, int nth = 1, HRESULT result = DDERR_GENERIC);
// The next count Lock calls report DDERR_WASSTILLDRAWING.
void SetLockStillDrawing(int count);

// Marks every live surface lost, or one surface.
void LoseAllSurfaces();
void LoseSurface(IDirectDrawSurface* surface);

// Off: fills of a whole surface fill every pixel and presentation copies the
// whole frame, as a reference for the damage-tracked, shared default.
void SetLazySurfaces(bool lazy);

// A copy of a frame handed to the backend.
struct PresentedFrame {
    long number = 0;  // 1 for the first frame presented
    int width = 0, height = 0;
    long pitch = 0;
    int bpp = 0;
    DWORD rMask = 0, gMask = 0, bMask = 0;
    std::vector<BYTE> pixels;
    // What the backend was told may differ from the frame before.
    bool allChanged = true;
    std::vector<RECT> changed;

    // The raw pixel value at (x, y); 0 outside.
    DWORD Pixel(int x, int y) const;
};
long PresentedFrameCount();
// The last presented frame, or null before the first.
const PresentedFrame* LastPresentedFrame();

// Surfaces that are alive (not yet freed), and of those the ones locked or with a DC out.
int LiveSurfaceCount();
int LockedSurfaceCount();

}  // namespace pf
