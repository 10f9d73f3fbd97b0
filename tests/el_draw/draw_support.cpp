#include "draw_support.h"

#include <cstring>
#include <deque>

#include "el/app/host_state.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "platform/window.h"
#include "tests/support/headless_display.h"
#include "tests/support/locked_surface.h"

namespace drawtest {

namespace {

void Put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
}
// Low half first, so the bytes come out little-endian as the .bmp headers need.
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

}  // namespace

std::vector<std::uint8_t> MakeBmp(int width, int height,
                                  const std::function<std::uint32_t(int, int)>& colour) {
    // Rows of a .bmp are padded to a multiple of 4 bytes: width 2 gives 6, rounded up to 8, while
    // width 8 stays at 24.
    int rowBytes = (width * 3 + 3) & ~3;
    std::vector<std::uint8_t> out;
    out.push_back('B');
    out.push_back('M');
    Put32(out, std::uint32_t(54 + rowBytes * height));
    Put32(out, 0);
    Put32(out, 54);
    Put32(out, 40);
    Put32(out, std::uint32_t(width));
    Put32(out, std::uint32_t(height));
    Put16(out, 1);
    Put16(out, 24);
    Put32(out, 0);
    Put32(out, std::uint32_t(rowBytes * height));
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
    // The positive height in the header means bottom-up rows, so the last row is written first.
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t c = colour(x, y);
            out.push_back(std::uint8_t(c));
            out.push_back(std::uint8_t(c >> 8));
            out.push_back(std::uint8_t(c >> 16));
        }
        for (int pad = width * 3; pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

void AddBitmapResource(const char* name, int width, int height,
                       const std::function<std::uint32_t(int, int)>& colour) {
    // A deque does not move its elements on push_back, so the pointers given for earlier resources
    // stay valid; static keeps them beyond the test.
    static std::deque<std::vector<std::uint8_t>> kept;
    static std::deque<std::string> names;
    kept.push_back(MakeBmp(width, height, colour));
    names.emplace_back(name);
    pf::AddResource(RT_BITMAP, names.back().c_str(), kept.back().data(), kept.back().size());
}

std::uint32_t PixelAt(IDirectDrawSurface* surface, int x, int y) {
    Locked lock(surface);
    // Zeroed first, because a 16-bit pixel fills just the low two bytes.
    std::uint32_t v = 0;
    std::memcpy(&v, lock.Address(x, y), std::size_t(lock.Bytes()));
    return v;
}

void SetPixelAt(IDirectDrawSurface* surface, int x, int y, std::uint32_t value) {
    Locked lock(surface);
    std::memcpy(lock.Address(x, y), &value, std::size_t(lock.Bytes()));
}

void FillSurface(IDirectDrawSurface* surface, std::uint32_t value) {
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = value;
    ASSERT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx),
              DD_OK);
}

bool BackBufferFree() {
    DDSURFACEDESC d{};
    d.dwSize = sizeof d;
    // Lock fails while a device context is out; a lock that succeeds is given back at once, so the
    // check changes nothing.
    if (elDraw::Display.Back->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != DD_OK) return false;
    elDraw::Display.Back->Unlock(d.lpSurface);
    return true;
}

int SurfaceWidth(IDirectDrawSurface* surface) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    surface->GetSurfaceDesc(&desc);
    return int(desc.dwWidth);
}

int SurfaceHeight(IDirectDrawSurface* surface) {
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    surface->GetSurfaceDesc(&desc);
    return int(desc.dwHeight);
}

void DrawTest::Start(const pf::Options& options) {
    ASSERT_TRUE(pf::Start(options));
    ASSERT_NE(support::MakeMainWindow(), nullptr);
}

void DrawTest::TearDown() {
    // A test that stops early may leave stderr captured, and gtest refuses a second capture while
    // one is running.
    if (capturing_) EndCapture();
    elDraw::CloseScreen();
    pf::Shutdown();
}

void DrawTest::OpenScreen(bool fullScreen, int type) {
    elDraw::Display.FullScreen = fullScreen ? 1 : 0;
    ASSERT_EQ(elDraw::Screen(640, 480, type), 1);
}

void DrawTest::BeginCapture() {
    ::testing::internal::CaptureStderr();
    capturing_ = true;
}

std::string DrawTest::EndCapture() {
    capturing_ = false;
    return ::testing::internal::GetCapturedStderr();
}

}  // namespace drawtest
