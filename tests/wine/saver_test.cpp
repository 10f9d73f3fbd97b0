// MORIVEL.scr /s under Wine: it takes the screen in 640 x 480, draws the name
// from the save file in the Windows directory over the sparkles, with the
// letter shapes of the headless frames, and ends on a key, a click or the
// third mouse move.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "tests/support/png_file.h"
#include "tests/wine/wine_session.h"

namespace fs = std::filesystem;

namespace wine {
namespace {

constexpr int ScreenW = 640, ScreenH = 480;
constexpr int LineTop = 210, LineRows = 60;  // the name's line while it scrolls in
constexpr std::uint32_t White = 0xFFFFFF;

// The white pixels of the name's line that belong to letters: 4-connected
// white areas larger than a sparkle. Row-major, ScreenW x LineRows.
std::vector<char> LetterMask(const Shot& s) {
    std::vector<char> white(std::size_t(ScreenW) * LineRows), letters(white.size());
    for (int y = 0; y < LineRows; ++y)
        for (int x = 0; x < ScreenW; ++x) white[std::size_t(y) * ScreenW + x] = s.At(x, LineTop + y) == White;
    std::vector<char> seen(white.size());
    std::vector<std::size_t> area, stack;
    for (std::size_t start = 0; start < white.size(); ++start) {
        if (!white[start] || seen[start]) continue;
        area.clear();
        stack.assign(1, start);
        seen[start] = 1;
        while (!stack.empty()) {
            std::size_t i = stack.back();
            stack.pop_back();
            area.push_back(i);
            const int x = int(i % ScreenW), y = int(i / ScreenW);
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[0] >= ScreenW || n[1] < 0 || n[1] >= LineRows) continue;
                std::size_t j = std::size_t(n[1]) * ScreenW + n[0];
                if (white[j] && !seen[j]) {
                    seen[j] = 1;
                    stack.push_back(j);
                }
            }
        }
        if (area.size() > 20)
            for (std::size_t i : area) letters[i] = 1;
    }
    return letters;
}

// The columns [left, right) that the mask's pixels take.
std::pair<int, int> Span(const std::vector<char>& mask) {
    int left = ScreenW, right = 0;
    for (int y = 0; y < LineRows; ++y)
        for (int x = 0; x < ScreenW; ++x)
            if (mask[std::size_t(y) * ScreenW + x]) {
                left = std::min(left, x);
                right = std::max(right, x + 1);
            }
    return {left, right};
}

struct Match {
    bool whole = false;  // every letter of the reference found, in place, in the shot
    int shift = 0, matched = 0, missing = 0, extra = 0;
};

// Finds the reference's letters in the shot, moved sideways only (the name
// scrolls), and counts the pixels that agree and differ.
Match MatchLetters(const std::vector<char>& reference, const std::vector<char>& shot) {
    const auto [left, right] = Span(reference);
    std::vector<std::pair<int, int>> lit;
    for (int y = 0; y < LineRows; ++y)
        for (int x = left; x < right; ++x)
            if (reference[std::size_t(y) * ScreenW + x]) lit.push_back({x, y});
    const int total = int(lit.size());
    Match best;
    for (int d = -left; d <= ScreenW - right; ++d) {
        int matched = 0;
        for (const auto& [x, y] : lit) matched += shot[std::size_t(y) * ScreenW + x + d];
        if (matched > best.matched) {
            best.matched = matched;
            best.shift = d;
        }
    }
    int inSpan = 0;
    for (int y = 0; y < LineRows; ++y)
        for (int x = left + best.shift; x < right + best.shift; ++x) inSpan += shot[std::size_t(y) * ScreenW + x];
    best.missing = total - best.matched;
    best.extra = inSpan - best.matched;
    best.whole = total > 1000 && best.missing <= total / 50 && best.extra <= total / 50;
    return best;
}

// Complete sparkles off the name's line: white pluses with black corners.
int SparklesOffTheLine(const Shot& s) {
    int n = 0;
    for (int y = 1; y + 1 < ScreenH; ++y) {
        if (y + 1 >= LineTop && y - 1 < LineTop + LineRows) continue;
        for (int x = 1; x + 1 < ScreenW; ++x)
            n += s.At(x, y) == White && s.At(x - 1, y) == White && s.At(x + 1, y) == White &&
                 s.At(x, y - 1) == White && s.At(x, y + 1) == White && s.At(x - 1, y - 1) == 0 &&
                 s.At(x + 1, y - 1) == 0 && s.At(x - 1, y + 1) == 0 && s.At(x + 1, y + 1) == 0;
    }
    return n;
}

// Pixels off the name's line that are neither black nor white.
int OtherColoursOffTheLine(const Shot& s) {
    int n = 0;
    for (int y = 0; y < ScreenH; ++y)
        for (int x = 0; x < ScreenW; ++x)
            if (y < LineTop || y >= LineTop + LineRows) n += s.At(x, y) != 0 && s.At(x, y) != White;
    return n;
}

class WineSaver : public WineTest {
protected:
    // The save file of the typing game with this name (bytes 16 to 25).
    static void WriteSaveFile(const std::string& dir, const char* name) {
        std::string bytes(1136, '\0');
        bytes.replace(16, 10, name);
        std::FILE* f = std::fopen((dir + "/MORIVEL.dat").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    // Starts the saver and waits until it has the 640 x 480 screen and draws.
    void StartSaver() {
        ASSERT_TRUE(session.Run(saver, "/s"));
        window = session.x.WaitFor("MORIVEL", 30000);
        ASSERT_NE(window, 0u) << "no window named MORIVEL\n" << session.Log();
        Geometry g;
        EXPECT_TRUE(Eventually([&] { return session.x.GeometryOf(window, g) && g.width == ScreenW && g.height == ScreenH; },
                               10000))
            << "the display mode is not 640 x 480: " << g.width << "x" << g.height;
        ASSERT_TRUE(Eventually([&] { return session.CaptureWindow(window).Count(White, 0, 0, ScreenW, ScreenH) > 0; },
                               20000))
            << "nothing drawn";
    }

    void ExpectEndsWithZero() {
        EXPECT_EQ(saver.Wait(10000), 0) << session.Log();
        ExpectCleanEnd({"MORIVEL"});
    }

    Child saver;
    XWindow window = 0;
};

TEST_F(WineSaver, DrawsTheSavedNameOverSparklesLikeTheHeadlessFramesAndAKeyEndsIt) {
    // The same save file for both runs; the headless run records the frames.
    const fs::path reference = fs::path(testing::TempDir()) / ("morivel-wine-" + std::to_string(::getpid()));
    fs::create_directories(reference / "frames");
    WriteSaveFile(reference.string(), "WINE      ");
    WriteSaveFile(session.WindowsDir(), "WINE      ");
    const std::string headless = std::string(MORIVEL_EXE) + " --video=headless --tick=20 --frames=120 --record=" +
                                 (reference / "frames").string() + " --windows-dir=" + reference.string() + " /s";
    ASSERT_EQ(std::system(headless.c_str()), 0);
    RgbImage frame;
    ASSERT_TRUE(ReadPng((reference / "frames" / "000120.png").string(), frame));
    fs::remove_all(reference);
    Shot expected;
    expected.width = frame.width;
    expected.height = frame.height;
    for (std::size_t i = 0; i + 2 < frame.rgb.size(); i += 3)
        expected.rgb.push_back(std::uint32_t(frame.rgb[i]) << 16 | std::uint32_t(frame.rgb[i + 1]) << 8 | frame.rgb[i + 2]);
    ASSERT_EQ(expected.width, ScreenW);
    const std::vector<char> letters = LetterMask(expected);
    const auto [left, right] = Span(letters);
    ASSERT_TRUE(left > 0 && right < ScreenW && MatchLetters(letters, letters).whole)
        << "the headless frame has no whole name: columns " << left << " to " << right;

    StartSaver();
    // The whole name scrolls through at full brightness for about 1.7 s of
    // every cycle; a shot in that time is compared.
    Shot shot;
    Match match;
    Eventually(
        [&] {
            shot = session.CaptureWindow(window);
            if (shot.width != ScreenW || shot.height != ScreenH) return false;
            match = MatchLetters(letters, LetterMask(shot));
            return match.whole;
        },
        30000);
    session.Keep(shot, "banner");
    EXPECT_TRUE(match.whole) << "letters found " << match.matched << ", missing " << match.missing
                             << ", extra " << match.extra << " at shift " << match.shift;
    EXPECT_GE(SparklesOffTheLine(shot), 15);
    EXPECT_EQ(OtherColoursOffTheLine(shot), 0);
    EXPECT_GE(SparklesOffTheLine(expected), 15);

    ASSERT_TRUE(saver.Running()) << session.Log();
    ASSERT_TRUE(session.x.Xdotool({"key", "a"}));
    ExpectEndsWithZero();
}

TEST_F(WineSaver, TheMiddleButtonIsIgnoredAndTheLeftButtonEndsIt) {
    StartSaver();
    ASSERT_TRUE(session.x.Xdotool({"click", "2"}));
    EXPECT_FALSE(Eventually([&] { return !saver.Running(); }, 1000)) << "ended on the middle button";
    ASSERT_TRUE(session.x.Xdotool({"click", "1"}));
    ExpectEndsWithZero();
}

// Like Windows, Wine sends the window one move message when the display mode
// changes under the pointer: that is the first of the three.
TEST_F(WineSaver, TheThirdMouseMoveEndsIt) {
    StartSaver();
    ASSERT_TRUE(session.x.Xdotool({"mousemove", "100", "100"}));
    EXPECT_FALSE(Eventually([&] { return !saver.Running(); }, 1500)) << "ended on the second move";
    ASSERT_TRUE(session.x.Xdotool({"mousemove", "200", "200"}));
    ExpectEndsWithZero();
}

}  // namespace
}  // namespace wine
