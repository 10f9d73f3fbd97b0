// The saver and its About box as a Wayland client of a headless compositor:
// full screen on the output, the picture scaled and centred as on X, the
// frames those of a headless run at the same virtual time, a key, a click or
// the third mouse move ending it, no cursor over it.
#include <filesystem>
#include <functional>
#include <map>

#include "desktop_fixture.h"
#include "tests/support/png_file.h"
#include "tests/support/shell.h"
#include "wayland_session.h"

namespace desktop {
namespace {

constexpr int KeyA = 30, KeyEnter = 28;  // evdev codes

// A picture's pixels as one number.
std::uint64_t Fingerprint(const std::vector<std::uint32_t>& rgb) {
    std::uint64_t h = 14695981039346656037ull;
    for (std::uint32_t p : rgb) h = (h ^ p) * 1099511628211ull;
    return h;
}

// The fingerprints of the frames recorded in a folder, from the first; 0 for
// those with little of the name on them.
std::vector<std::uint64_t> RecordedFrames(const std::string& folder, int count) {
    std::vector<std::uint64_t> out;
    for (int n = 1; n <= count; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "/%06d.png", n);
        RgbImage image;
        if (!ReadPng(folder + name, image)) break;
        std::vector<std::uint32_t> rgb(std::size_t(image.width) * image.height);
        for (std::size_t i = 0; i < rgb.size(); ++i)
            rgb[i] = std::uint32_t(image.rgb[3 * i]) << 16 |
                     std::uint32_t(image.rgb[3 * i + 1]) << 8 | image.rgb[3 * i + 2];
        out.push_back(std::count(rgb.begin(), rgb.end(), White) >= 2000 ? Fingerprint(rgb) : 0);
    }
    return out;
}

class Wayland : public DesktopTest {
protected:
    void SetUp() override {
        std::string why;
        if (!WaylandSession::Available(why)) GTEST_SKIP() << why;
        std::string dir = testing::TempDir() + "wayland-run-XXXXXX";
        ASSERT_NE(mkdtemp(dir.data()), nullptr);
        dir_ = dir;
    }
    void TearDown() override {
        if (HasFailure())
            std::fprintf(stderr, "morivel's standard error:\n%s",
                         Read(dir_ + "/stderr.txt").c_str());
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    bool RunOn(WaylandSession& w, Child& child, std::vector<std::string> args) {
        std::vector<std::string> argv{MORIVEL_EXE, "--windows-dir=" + dir_, "--audio=none"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> env = w.Environment();
        // Under the sanitizers: SDL's Wayland window surfaces draw through EGL,
        // whose graphics driver leaves allocations behind and is unloaded
        // before the leak check, which then cannot name it. The program's own
        // leaks are checked in its X and headless runs.
        if (const char* asan = std::getenv("ASAN_OPTIONS"))
            env.push_back(std::string("ASAN_OPTIONS=") + asan + ":detect_leaks=0");
        return child.Start(argv, env, dir_ + "/stderr.txt");
    }
    // Polls until the show draws inside the frame of a 1024 x 768 output.
    static bool ShowAppears(WaylandSession& w) {
        return Eventually(
            [&] {
                Shot s;
                return w.Screenshot(s) && s.width == 1024 &&
                       s.Count(White, FrameX, FrameY, FrameW, FrameH) > 0;
            },
            30000);
    }
    std::string dir_;
};

// On a 1600 x 1000 output the 640 x 480 frame is drawn twice as large, in
// the middle: at (160, 20), black around it.
TEST_F(Wayland, ShowsTheHeadlessFramesScaledAndCentredFullScreen) {
    constexpr int Frames = 300, Width = 1600, Height = 1000, Scale = 2, Left = 160, Top = 20;
    // The frames of a headless run, by their pixels; both runs start at the
    // same time of day, which seeds the sparkles.
    const std::string record = dir_ + "/record";
    std::filesystem::create_directory(record);
    Child headless;
    ASSERT_TRUE(headless.Start(
        {MORIVEL_EXE, "--video=headless", "--tick=20", "--epoch=86400",
         "--frames=" + std::to_string(Frames), "--record=" + record, "--windows-dir=" + dir_, "/s"},
        {}));
    ASSERT_EQ(headless.Wait(60000), 0);
    const std::vector<std::uint64_t> headlessFrames = RecordedFrames(record, Frames);
    ASSERT_EQ(int(headlessFrames.size()), Frames);
    std::map<std::uint64_t, int> frameOf;
    for (int n = 1; n <= Frames; ++n)
        if (headlessFrames[n - 1]) frameOf.emplace(headlessFrames[n - 1], n);
    ASSERT_FALSE(frameOf.empty());

    WaylandSession w;
    std::string why;
    ASSERT_TRUE(w.Start(Width, Height, KeyA, why)) << why;
    Child saver;
    ASSERT_TRUE(RunOn(w, saver,
                      {"--tick=20", "--epoch=86400", "--frames=" + std::to_string(Frames), "/s"}));
    int matched = 0;
    bool barsBlack = true, scaledWhole = true;
    Eventually(
        [&] {
            Shot s;
            if (!w.Screenshot(s) || s.width != Width || s.height != Height) return !saver.Running();
            std::vector<std::uint32_t> picture(std::size_t(FrameW) * FrameH);
            bool whole = true;
            for (int y = 0; y < FrameH; ++y)
                for (int x = 0; x < FrameW; ++x) {
                    std::uint32_t p = s.At(Left + x * Scale, Top + y * Scale);
                    picture[std::size_t(y) * FrameW + x] = p;
                    whole = whole && s.At(Left + x * Scale + 1, Top + y * Scale) == p &&
                            s.At(Left + x * Scale, Top + y * Scale + 1) == p &&
                            s.At(Left + x * Scale + 1, Top + y * Scale + 1) == p;
                }
            auto found = frameOf.find(Fingerprint(picture));
            if (found == frameOf.end()) return !saver.Running();
            matched = found->second;
            scaledWhole = whole;
            barsBlack =
                s.NonBlack(0, 0, Width, Top) == 0 &&
                s.NonBlack(0, Top + FrameH * Scale, Width, Height - Top - FrameH * Scale) == 0 &&
                s.NonBlack(0, Top, Left, FrameH * Scale) == 0 &&
                s.NonBlack(Left + FrameW * Scale, Top, Width - Left - FrameW * Scale,
                           FrameH * Scale) == 0;
            return true;
        },
        120000);
    EXPECT_NE(matched, 0) << "no screenshot showed a frame of the headless run with the name on it";
    EXPECT_TRUE(scaledWhole) << "the frame is not drawn at twice its size";
    EXPECT_TRUE(barsBlack) << "something other than black around the frame";
    std::printf("[ measure ] the screenshot showed frame %d\n", matched);
    EXPECT_NE(w.Tree().find("\"fullscreen_mode\": 1"), std::string::npos) << "not full screen";
    EXPECT_TRUE(EndsBySignal(saver, SIGTERM));
}

TEST_F(Wayland, AKeyOrAClickEndsTheSaverWithStatusZero) {
    WaylandSession w;
    std::string why;
    ASSERT_TRUE(w.Start(1024, 768, KeyA, why)) << why;
    const struct {
        const char* input;
        std::function<bool()> give;
    } inputs[] = {
        {"a key", [&] { return w.PressKey(), true; }},
        {"a click", [&] { return w.Click(); }},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.input);
        Child saver;
        ASSERT_TRUE(RunOn(w, saver, {"/s"}));
        ASSERT_TRUE(ShowAppears(w)) << "the show did not appear";
        ASSERT_TRUE(input.give());
        EXPECT_EQ(saver.Wait(20000), 0);
    }
}

// The pointer's entering the show's window is its first move, as the window's
// mapping under the pointer is on X: one move more leaves it running, the
// next ends it. The compositor draws no cursor over the show, where it drew
// one before.
TEST_F(Wayland, NoCursorOverTheShowAndTheThirdMoveEndsIt) {
    constexpr int X = WaylandSession::PointerX, Y = WaylandSession::PointerY, Box = 32;
    WaylandSession w;
    std::string why;
    ASSERT_TRUE(w.Start(1024, 768, KeyA, why)) << why;
    Shot s;
    auto cursorAt = [&](int x) {
        return w.Screenshot(s) && s.width == 1024 && s.Count(White, x, Y, Box, Box) > 0;
    };
    ASSERT_TRUE(Eventually([&] { return cursorAt(X); }, 20000)) << "the compositor draws no cursor";
    Child saver;
    ASSERT_TRUE(RunOn(w, saver, {"/s"}));
    ASSERT_TRUE(ShowAppears(w)) << "the show did not appear";
    // The program hides it once the pointer has come in.
    EXPECT_TRUE(Eventually(
        [&] { return w.Screenshot(s) && s.width == 1024 && s.NonBlack(X, Y, Box, Box) == 0; },
        20000))
        << "a cursor over the show";
    ASSERT_TRUE(w.MovePointer());
    EXPECT_FALSE(Eventually([&] { return !saver.Running(); }, 1000)) << "ended by the second move";
    ASSERT_TRUE(w.Screenshot(s) && s.width == 1024);
    EXPECT_EQ(s.NonBlack(X + 100, Y, Box, Box), 0) << "a cursor over the show after a move";
    ASSERT_TRUE(w.MovePointer());
    EXPECT_EQ(saver.Wait(20000), 0);
}

// The About box floats at its own size, drawn with its face, text and button,
// over nothing of the program's (its minimised main window is not shown), and
// Return ends the program.
TEST_F(Wayland, ShowsTheAboutBoxAndReturnEndsTheProgram) {
    constexpr int AboutWidth = 187 * 6 / 4, AboutHeight = 93 * 12 / 8;
    constexpr std::uint32_t Face = 0xC0C0C0;
    WaylandSession w;
    std::string why;
    ASSERT_TRUE(w.Start(1024, 768, KeyEnter, why)) << why;
    Child program;
    ASSERT_TRUE(RunOn(w, program, {"/c"}));
    Shot s;
    bool drawn = Eventually(
        [&] {
            if (!w.Screenshot(s) || s.width != 1024) return false;
            int face = s.Count(Face, 0, 0, 1024, 768);
            return face > AboutWidth * AboutHeight / 2 && face <= AboutWidth * AboutHeight &&
                   s.Dark(0, 0, 1024, 768) > 100;
        },
        30000);
    EXPECT_TRUE(drawn) << "no About box of its own size";
    EXPECT_LT(s.Count(0, 0, 0, 1024, 768), 20000) << "a black window besides the box";
    w.PressKey();
    EXPECT_EQ(program.Wait(20000), 0);
}

}  // namespace
}  // namespace desktop
