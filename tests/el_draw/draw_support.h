// Shared pieces of the elDraw tests: a started platform with a window, bitmap
// resources made in memory, pixel access and the error texts shown.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "el/draw/elDraw.h"
#include "platform/run.h"
#include "platform/testing.h"

namespace drawtest {

// UTF-8 of a literal (message boxes reach stderr as UTF-8).
inline std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// A 24-bit bottom-up .bmp file of width x height whose pixel (x, y) is colour(x, y) (0xRRGGBB).
std::vector<std::uint8_t> MakeBmp(int width, int height,
                                  const std::function<std::uint32_t(int, int)>& colour);
// Adds the bitmap as the RT_BITMAP resource name (kept alive for the test).
void AddBitmapResource(const char* name, int width, int height,
                       const std::function<std::uint32_t(int, int)>& colour);

// Raw pixel value of a surface at (x, y).
std::uint32_t PixelAt(IDirectDrawSurface* surface, int x, int y);
void SetPixelAt(IDirectDrawSurface* surface, int x, int y, std::uint32_t value);
void FillSurface(IDirectDrawSurface* surface, std::uint32_t value);
inline std::uint32_t BackPixel(int x, int y) { return PixelAt(elDraw::Display.Back, x, y); }
int SurfaceWidth(IDirectDrawSurface* surface);
// Whether the back buffer can be locked: no device context of it is out.
bool BackBufferFree();
int SurfaceHeight(IDirectDrawSurface* surface);

// Platform started with options, a main window, host state pointing at it.
class DrawTest : public ::testing::Test {
protected:
    void SetUp() override { Start(pf::Options{}); }
    void TearDown() override;
    void Start(const pf::Options& options);
    // Opens a 640 x 480 display; full screen or windowed.
    void OpenScreen(bool fullScreen, int type = 2);

    // Error texts shown while capturing, as "where : message" in UTF-8.
    void BeginCapture();
    std::string EndCapture();
    bool capturing_ = false;
};

}  // namespace drawtest
