/// @file
/// The display: device, primary surface, back buffer, pixel format, clip rectangle.
#pragma once
#include <cstdint>

#include "platform/ddraw.h"
#include "platform/types.h"

namespace elDraw {

/// The display (one instance, Display).
struct ScreenState {
    std::int32_t Width = 0;        ///< display width in pixels, as elDraw::Screen was given it
    std::int32_t Height = 0;       ///< display height in pixels
    std::int32_t FullScreen = 1;   ///< exclusive full-screen mode
    std::int32_t ColorDepth = 16;  ///< bits per pixel asked for in full screen
    ///@{
    /// Screen position of the window's client area (the window procedure keeps it).
    std::int32_t WindowX = 0;
    std::int32_t WindowY = 0;
    ///@}
    IDirectDraw* DirectDraw = nullptr;      ///< null while the display is closed
    IDirectDrawSurface* Primary = nullptr;  ///< the visible surface
    IDirectDrawSurface* Back = nullptr;     ///< every frame is drawn here
    IDirectDrawClipper* Clipper = nullptr;  ///< the window's clipper (WindowFlags bit 0 only)
    std::int32_t FlipChain = 0;             ///< a 3D-capable device was chosen
    std::int32_t HardwareStretch = 0;       ///< Blt can stretch
};
/// The display.
extern ScreenState Display;

/// Colour fields of the back buffer.
struct PixelFormatInfo {
    ///@{
    /// The fields' masks, as the device reports them.
    std::uint32_t RedMask = 0, GreenMask = 0, BlueMask = 0;
    ///@}
    ///@{
    /// The zero bits below each mask.
    std::int32_t RedShift = 0, GreenShift = 0, BlueShift = 0;
    ///@}
    ///@{
    /// Each field's largest value: 31 for 5 bits, 63 for 6, 255 for 8.
    std::uint32_t RedMax = 0, GreenMax = 0, BlueMax = 0;
    ///@}
    /// (max >> 1) << shift of each field: (pixel >> 1) & HalfMask halves every field.
    std::uint32_t HalfMask = 0;
};
/// The back buffer's pixel format, found when the display opens.
extern PixelFormatInfo Format;
/// The same record under its other name.
inline PixelFormatInfo& PixelFormat = Format;

/// Every placed and software blit is cut to this rectangle (right, bottom exclusive).
extern RECT ClipRect;

/// Entry i = trunc(sin(i degrees) * 360); entries 360..449 repeat 0..89 (cosine = i + 90).
constexpr int SineTableSize = 450;  ///< entries of SineTable
/// The sine table.
extern std::int32_t SineTable[SineTableSize];

/// The font record (a zeroed 60-byte LOGFONT-shaped block); null when absent.
constexpr std::size_t FontRecordSize = 60;  ///< bytes of the font record
/// The font record; the text operations do nothing while it is absent.
extern HGLOBAL FontRecord;

/// Opens the display. width -1 takes the host's client size. type: 1 default
/// placement, 3 objects 0 and 1 in system memory, other values everything in
/// system memory. Returns 1 ready, 0 failed. Without a sound device the result
/// is 0 too, but then everything else is ready: objects, waits, text, joystick.
int Screen(int width, int height, int type);
/// ClipRect = the rectangle, as given.
void SetClip(int left, int top, int right, int bottom);
/// Releases objects and surfaces, restores the mode; safe when closed.
void CloseScreen();
/// DirectDrawEnumerate callback; context points at Display.DirectDraw.
BOOL CALLBACK FindDevice(GUID* guid, char* description, char* driverName, void* context);
/// Colour-depth check for windowed runs; name "", "*" or a file name.
/// Returns 1 to go on, 0 when the program is closing.
int CheckColorDepth(const char* name);
/// Bits per pixel of the desktop the window is on.
int GetDesktopDepth();
/// 1 when Display.FullScreen is 0, else 0.
int IsWindowed();
/// Display.ColorDepth = 32: a full-screen display of 32 bits (24 where 32 is
/// refused); before elDraw::Screen.
void SetDepth32();
/// Makes the font record (60 zeroed bytes); the display's start does.
void AllocFont();
/// Frees the font record; nothing when it is absent.
void FreeFont();

}  // namespace elDraw
