// Frames into a window surface and into a streaming texture (SDL's offscreen
// windows, its software renderer), and into an X window through an image
// shared with the server or SDL's window surface: what the window holds is
// the frame widened and scaled, whatever the damage lists claim beyond what
// changed.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/shm.h>
#include <unistd.h>

#include <random>
#include <vector>

#include "desktop_fixture.h"
#include "platform/sdl/x11_shared_image.h"

#include "platform/sdl/fit.h"
#include "platform/sdl/presenter_surface.h"
#include "platform/sdl/presenter_texture.h"
#include "platform/sdl/widen.h"

namespace {

using namespace pf;
using namespace pf::sdl;

constexpr int W = 640, H = 480;

struct Offscreen : testing::Test {
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // Window surfaces in memory, not through an OpenGL renderer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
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

// Where the picture (rows of 0x00RRGGBB, pitch bytes apart, of the output's
// size) first differs from the frame at its place, with black around it when
// asked; empty when it does not.
std::string FirstDifference(const std::uint8_t* pixels, long pitch, int width, int height,
                            const Frame& frame, bool barsBlack) {
    WideningTable widen;
    widen.Build(0xF800, 0x07E0, 0x001F);
    Placement p = FitPicture(W, H, width, height);
    int scale = p.width / W;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool inside = x >= p.x && x < p.x + p.width && y >= p.y && y < p.y + p.height;
            if (!inside && !barsBlack) continue;
            std::uint32_t want = inside ? widen[frame.pixels[std::size_t((y - p.y) / scale) * W + std::size_t((x - p.x) / scale)]] : 0;
            std::uint32_t got = reinterpret_cast<const std::uint32_t*>(pixels + std::size_t(y) * std::size_t(pitch))[x] & 0xFFFFFF;
            if (got != want)
                return std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(got) + " for " + std::to_string(want);
        }
    return "";
}

void ExpectShows(const std::uint8_t* pixels, long pitch, int width, int height, const Frame& frame,
                 bool barsBlack) {
    ASSERT_EQ(FirstDifference(pixels, pitch, width, height, frame, barsBlack), "");
}

void ExpectShows(SDL_Window* window, const Frame& frame, bool barsBlack) {
    SDL_Surface* out = SDL_GetWindowSurface(window);
    ASSERT_NE(out, nullptr);
    ExpectShows(static_cast<const std::uint8_t*>(out->pixels), out->pitch, out->w, out->h, frame, barsBlack);
}

void ExpectShows(SDL_Renderer* renderer, const Frame& frame) {
    int w = 0, h = 0;
    ASSERT_EQ(SDL_GetRendererOutputSize(renderer, &w, &h), 0);
    std::vector<std::uint32_t> read(std::size_t(w) * std::size_t(h));
    ASSERT_EQ(SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, read.data(), w * 4), 0);
    ExpectShows(reinterpret_cast<const std::uint8_t*>(read.data()), w * 4, w, h, frame, true);
}

// Frames of sprites of odd sizes and places, lone pixels, and damage lists
// that name exactly what changed, or the whole frame, or (as after a lock of
// the whole frame) all may have changed.
template <typename ShowFn, typename CheckFn>
void RunFrames(ShowFn show, CheckFn check) {
    std::mt19937 rng(7);
    Frame frame;
    frame.Paint(RECT{0, 0, W, H}, rng);
    ASSERT_TRUE(show(frame.View(true)));
    check(frame);
    for (int step = 0; step < 12; ++step) {
        frame.changed.clear();
        for (int k = 0; k < 6; ++k) {
            LONG x = LONG(rng() % (W - 70)), y = LONG(rng() % (H - 70));
            RECT r{x, y, x + 1 + LONG(rng() % 69), y + 1 + LONG(rng() % 69)};
            if (k == 0) r = RECT{W - 13, H - 9, W, H};
            frame.Paint(r, rng);
            frame.changed.push_back(r);
        }
        for (int k = 0; k < 4; ++k) {
            LONG x = k == 0 ? 324 : LONG(rng() % W), y = LONG(rng() % H);
            frame.Paint(RECT{x, y, x + 1, y + 1}, rng);
            frame.changed.push_back(RECT{x, y, x + 1, y + 1});
        }
        if (step % 2) frame.changed.assign(2, RECT{0, 0, W, H});
        frame.changed.push_back(RECT{5, 5, 6, 6});  // named, not changed
        ASSERT_TRUE(show(frame.View(step % 4 == 3)));  // now and then all may have changed
        check(frame);
    }
}

TEST_F(Offscreen, SurfacesShowEveryChangeWhateverTheDamageListsClaim) {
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
        Frame last;
        RunFrames([&](const FrameView& v) { return presenter.Show(window, v, RECT{0, 0, W, H}); },
                  [&](const Frame& f) { ExpectShows(window, f, !c.barsByWindow); last = f; });
        presenter.Redraw(window);
        ExpectShows(window, last, !c.barsByWindow);
        // A new size at another scale: the last frame read back from the
        // pixels it was drawn into, drawn again at its new place and scale.
        SDL_SetWindowSize(window, c.windowWidth == 1024 ? 1400 : 1024, c.windowWidth == 1024 ? 1000 : 768);
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        presenter.Redraw(window);
        ExpectShows(window, last, !c.barsByWindow);
        SDL_DestroyWindow(window);
    }
}

TEST_F(Offscreen, TexturesShowEveryChangeWhateverTheDamageListsClaim) {
    for (int width : {1024, 1400}) {
        SCOPED_TRACE(width);
        SDL_Window* window = SDL_CreateWindow("presenter", 0, 0, width, width * 3 / 4, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        {
            TexturePresenter presenter;
            Frame last;
            RunFrames([&](const FrameView& v) { return presenter.Show(renderer, v, RECT{0, 0, W, H}); },
                      [&](const Frame& f) { ExpectShows(renderer, f); last = f; });
            // A new output size: the picture at its new place and scale.
            SDL_SetWindowSize(window, 1920, 1080);
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
            }
            int ow = 0, oh = 0;
            SDL_GetRendererOutputSize(renderer, &ow, &oh);
            ASSERT_EQ(ow, 1920);
            ASSERT_TRUE(presenter.Redraw(renderer));
            ExpectShows(renderer, last);
            presenter.Release();
        }
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
    }
}

// The sizes of the shared memory segments this process has made.
std::vector<std::size_t> OwnSegments() {
    shm_info info{};
    const int highest = shmctl(0, SHM_INFO, reinterpret_cast<shmid_ds*>(&info));
    std::vector<std::size_t> sizes;
    for (int index = 0; index <= highest; ++index) {
        shmid_ds segment{};
        if (shmctl(index, SHM_STAT, &segment) >= 0 && segment.shm_cpid == getpid())
            sizes.push_back(segment.shm_segsz);
    }
    return sizes;
}

struct WayCase {
    const char* name;
    bool serverShm;  // the server has MIT-SHM
    bool forgo;      // the shared image is not used
};

void PrintTo(const WayCase& c, std::ostream* out) { *out << c.name; }

class OnServer : public desktop::DesktopTest, public testing::WithParamInterface<WayCase> {
protected:
    void TearDown() override {
        SharedImage::Forgo(false);
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        DesktopTest::TearDown();
    }
};

// The screen comes to show the frame at the top left (width x height), bars
// black: the server takes what was sent in its own time.
void ExpectShown(desktop::XSession& x, int width, int height, const Frame& frame) {
    std::string difference;
    desktop::Eventually([&] {
        desktop::Shot shot = x.Capture(0, 0, width, height);
        difference = FirstDifference(reinterpret_cast<const std::uint8_t*>(shot.rgb.data()),
                                     long(width) * 4, width, height, frame, true);
        return difference.empty();
    }, 3000);
    ASSERT_EQ(difference, "");
}

// Every frame on the screen as it should be, bars black, after a move to a
// smaller window too; and the way it went is the one asked for: an image of
// the picture's size shared with the server, or SDL's window surface (shared
// at the window's size when the server can).
TEST_P(OnServer, TheScreenShowsTheFrameEachWay) {
    const WayCase& c = GetParam();
    if (!c.serverShm) serverOptions = {"-extension", "MIT-SHM"};
    START_X(false);
    setenv("DISPLAY", x.Name().c_str(), 1);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SharedImage::Forgo(c.forgo);
    SDL_Window* window = SDL_CreateWindow("presenter", 0, 0, 1024, 768, SDL_WINDOW_BORDERLESS);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_ShowWindow(window);
    ASSERT_NE(x.WaitFor("presenter", 10000), 0u);
    SurfacePresenter presenter;
    presenter.Blank(window);
    Frame last;
    RunFrames([&](const FrameView& v) { return presenter.Show(window, v, RECT{0, 0, W, H}); },
              [&](const Frame& f) { ExpectShown(x, 1024, 768, f); last = f; });

    std::vector<std::size_t> segments = OwnSegments();
    const std::size_t picture = std::size_t(W) * H * 4, whole = std::size_t(1024) * 768 * 4;
    const bool shared = c.serverShm && !c.forgo;
    EXPECT_EQ(std::count(segments.begin(), segments.end(), picture), shared ? 1 : 0);
    EXPECT_EQ(std::count(segments.begin(), segments.end(), whole), c.serverShm && c.forgo ? 1 : 0);

    SDL_SetWindowSize(window, 800, 600);
    EXPECT_TRUE(desktop::Eventually([&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return w == 800 && h == 600;
    }, 5000));
    presenter.Redraw(window);
    ExpectShown(x, 800, 600, last);
    presenter.Release();
    SDL_DestroyWindow(window);
}

INSTANTIATE_TEST_SUITE_P(Desktop, OnServer,
                         testing::Values(WayCase{"SharedImage", true, false},
                                         WayCase{"WindowSurface", true, true},
                                         WayCase{"ServerWithoutSharedMemory", false, false}),
                         [](const testing::TestParamInfo<WayCase>& info) { return std::string(info.param.name); });

}  // namespace
