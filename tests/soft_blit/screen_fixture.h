// A started platform with a window and an open 640 x 480 display, and pixel
// access to surfaces by lock.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>

#include "el/draw/elDraw.h"
#include "el/app/host_state.h"
#include "platform/resources.h"
#include "platform/run.h"
#include "platform/window.h"
#include "tests/support/headless_display.h"
#include "tests/support/locked_surface.h"

namespace screentest {

// Starts the platform and makes the host's main window.
inline void StartWithWindow(const pf::Options& options) {
    ASSERT_TRUE(pf::Start(options));
    ASSERT_NE(support::MakeMainWindow(), nullptr);
}

inline std::uint16_t PixelAt(IDirectDrawSurface* s, int x, int y) { return Locked(s).Pixel16(x, y); }
inline void SetPixelAt(IDirectDrawSurface* s, int x, int y, std::uint16_t v) {
    Locked(s).Pixel16(x, y) = v;
}
inline void Fill(IDirectDrawSurface* s, std::uint32_t value) {
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = value;
    ASSERT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx),
              DD_OK);
}

// A windowed display (so no display mode is needed) of the default 5:6:5 layout.
class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartWithWindow(pf::Options{});
        elDraw::Display.FullScreen = 0;
        ASSERT_EQ(elDraw::Screen(640, 480, 2), 1);
    }
    void TearDown() override {
        elDraw::CloseScreen();
        pf::Shutdown();
    }
    static IDirectDrawSurface* Back() { return elDraw::Display.Back; }
    static IDirectDrawSurface* Surface(int object) {
        return elDraw::ObjectTable[object].Surface;
    }
};

}  // namespace screentest
