// Frames straight into a window surface (SDL's offscreen windows): what the
// window holds is the frame widened and scaled, whatever the damage lists
// claim beyond what changed.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/sdl/fit.h"
#include "platform/sdl/surface_present.h"
#include "platform/sdl/widen.h"

namespace {

using namespace pf;
using namespace pf::sdl;

constexpr int W = 640, H = 480;

struct Offscreen : testing::Test {
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }
};

struct Frame {
    std::vector<std::uint16_t> pixels = std::vector<std::uint16_t>(std::size_t(W) * H, 0);
    std::vector<RECT> changed;

    FrameView View(bool all) const {
        FrameView v{pixels.data(), W, H, W * 2, 16, 0xF800, 0x07E0, 0x001F};
        v.allChanged = all;
        v.changed = changed.data();
        v.changedCount = int(changed.size());
        return v;
    }
    void Paint(const RECT& r, std::mt19937& rng) {
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x) pixels[std::size_t(y) * W + std::size_t(x)] = std::uint16_t(rng());
    }
};

// The window holds the frame at its place, and black around it when asked.
void ExpectShows(SDL_Window* window, const Frame& frame, bool barsBlack) {
    SDL_Surface* out = SDL_GetWindowSurface(window);
    ASSERT_NE(out, nullptr);
    WideningTable widen;
    ASSERT_TRUE(widen.Build(0xF800, 0x07E0, 0x001F));
    Placement p = FitPicture(W, H, out->w, out->h);
    int scale = p.width / W;
    for (int y = 0; y < out->h; ++y)
        for (int x = 0; x < out->w; ++x) {
            bool inside = x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height;
            if (!inside && !barsBlack) continue;
            std::uint32_t want = inside ? widen[frame.pixels[std::size_t((y - p.y) / scale) * W + std::size_t((x - p.x) / scale)]] : 0;
            std::uint32_t got = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(out->pixels) +
                                                                      std::size_t(y) * std::size_t(out->pitch))[x] & 0xFFFFFF;
            ASSERT_EQ(got, want) << x << "," << y;
        }
}

TEST_F(Offscreen, DamageListsThatClaimTooMuchStillShowEveryChange) {
    struct Case {
        int windowWidth, windowHeight;
        bool barsByWindow;
    };
    for (Case c : {Case{1024, 768, false}, Case{1280, 960, true}, Case{1400, 1000, false}}) {
        SCOPED_TRACE(c.windowWidth);
        SDL_Window* window = SDL_CreateWindow("presenter", 0, 0, c.windowWidth, c.windowHeight, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SurfacePresenter presenter;
        presenter.SetBarsByWindow(c.barsByWindow);
        std::mt19937 rng(7);
        Frame frame;
        frame.Paint(RECT{0, 0, W, H}, rng);
        ASSERT_TRUE(presenter.Show(window, frame.View(true), RECT{0, 0, W, H}));
        ExpectShows(window, frame, !c.barsByWindow);
        for (int step = 0; step < 12; ++step) {
            // Sprites of odd sizes and places, one of them touching the edges.
            frame.changed.clear();
            for (int k = 0; k < 6; ++k) {
                LONG x = LONG(rng() % (W - 70)), y = LONG(rng() % (H - 70));
                RECT r{x, y, x + 1 + LONG(rng() % 69), y + 1 + LONG(rng() % 69)};
                if (k == 0) r = RECT{W - 13, H - 9, W, H};
                frame.Paint(r, rng);
                frame.changed.push_back(r);
            }
            // Lone pixels, anywhere.
            for (int k = 0; k < 4; ++k) {
                LONG x = k == 0 ? 324 : LONG(rng() % W), y = LONG(rng() % H);
                frame.Paint(RECT{x, y, x + 1, y + 1}, rng);
                frame.changed.push_back(RECT{x, y, x + 1, y + 1});
            }
            // As after a lock of the whole frame: the list names it all, twice.
            if (step % 2) frame.changed.assign(2, RECT{0, 0, W, H});
            // A pixel changed to what it was shows nothing new either way.
            frame.changed.push_back(RECT{5, 5, 6, 6});
            ASSERT_TRUE(presenter.Show(window, frame.View(false), RECT{0, 0, W, H}));
            ExpectShows(window, frame, !c.barsByWindow);
        }
        presenter.Redraw(window);
        ExpectShows(window, frame, !c.barsByWindow);
        SDL_DestroyWindow(window);
    }
}

}  // namespace
