// Global state of the display device, shared by the ddraw_*.cpp files.
#pragma once
#include <array>
#include <vector>

#include "platform/core/draw/surface.h"

namespace pf {

struct ExtraDevice {
    GUID guid{};
    DWORD driverCaps = 0, surfaceCaps = 0;
    bool creatable = true;
};

struct InjectedFault {
    int countdown = 0;
    HRESULT result = DDERR_GENERIC;
};

struct DisplayState {
    PixelLayout layout = PixelLayout::Rgb565;
    PixelLayout sixteenBitLayout = PixelLayout::Rgb565;
    std::vector<int> refusedDepths;
    bool stretch = true;
    std::vector<ExtraDevice> extraDevices;
    std::array<InjectedFault, 16> faults{};
    int lockStillDrawing = 0;

    std::vector<IDirectDraw::Impl*> devices;
    IDirectDraw::Impl* modeOwner = nullptr;  // the device whose display mode is set

    // Objects whose device was released while the program still held them.
    std::vector<IDirectDrawSurface*> deadSurfaces;
    std::vector<IDirectDrawClipper*> deadClippers;

    // Presentation
    long framesPresented = 0;
    PresentedFrame lastFrame;
    // The primary whose memory still holds the last presented frame; the frame
    // is copied out only when it is read or that memory is about to change.
    IDirectDrawSurface::Impl* lastPrimary = nullptr;
    // A frame copied out while one colour outside its damage: the pixels of
    // its rectangles only, laid out whole when it is read.
    struct {
        bool pending = false;
        DWORD color = 0;
        std::vector<RECT> rects;
        std::vector<BYTE> bytes;  // each rectangle's rows in turn
    } keptPart;
    // What was known of the frame presented before, to tell the backend
    // what changed since.
    bool shownKnown = false;
    int shownWidth = 0, shownHeight = 0;
    SurfaceFormat shownFormat;
    Damage shown;

    // Damage tracking and shared presentation (off: every fill and
    // presentation touches every pixel, for comparisons).
    bool lazy = true;
};

// Copies the last presented frame out of the primary if it is still there.
void KeepLastFrame(const IDirectDrawSurface::Impl* changing = nullptr);

DisplayState& Display();

// The size and depth of the screen: the display mode's, else the desktop's.
SIZE DisplaySize();
int DisplayBpp();

// The device is going: its surfaces and clippers lose their memory and are
// kept as dead objects until the program releases them.
void DetachDeviceChildren(IDirectDraw::Impl& device);

// The client area of the clipper's window in screen coordinates (empty when
// the window is gone).
HRESULT ClipperScreenRect(IDirectDrawClipper* clipper, RECT& out);

}  // namespace pf
