/*
 * Animates the player's name as a state machine that StepBanner advances once per frame, drawing
 * and moving the letters in the same step. Each phase sets up the arrays and counters the next one
 * reads, then changes BannerPhase itself. Motion and fading scale with elSystem::FrameDelta, while
 * the lengths of phases 1 and 2 are counted in frames, using the rate measured in the bounce.
 * SetUpBanner has to run before the first step.
 */
#include "show/banner.h"

#include <cstdint>

#include "el/draw/objects.h"
#include "el/draw/present.h"
#include "el/fonts/big_font.h"
#include "el/system/clock.h"
#include "show/save_file.h"
#include "show/sparkles.h"

int BannerPhase = 0;
int BannerCounter = 0;
float BannerFade = 10.0f;
float BannerScroll = 0.0f;
int BannerFps = 10;
int LetterX[BannerLetters] = {};
int LetterY[BannerLetters] = {};
int LetterDX[BannerLetters] = {};
int LetterDY[BannerLetters] = {};

namespace {

constexpr float ScrollSpeed = 180;  // pixels per second
constexpr float FadeSpeed = 20;     // levels per second
constexpr float BounceSpeed = 280;  // pixels per second on each axis
constexpr float ScrollFadeStart = 610;
constexpr int ScrollStartX = 700;
constexpr int LineY = 210;
constexpr int LineWidth = 640;
constexpr int Cell = 60;
constexpr int BounceRight = 580, BounceBottom = 420;
constexpr int HoldFrames = 10;

// BannerFade may overshoot its range by a frame's worth, so the copy in FadeLevel is clamped, not
// BannerFade itself.
void DrawLetter(int i, int x, int y) {
    FadeLevel = BannerFade;
    elDraw::ClampFadeLevel();
    BigFont(x, y, PlayerName + i, 1);
}

// The name starts at x 700 and fades once it has moved 610 pixels. Ten levels at 20 per second
// take half a second, or 90 pixels, so it vanishes with its left edge near x 0.
void ScrollIn(int n) {
    const float dt = elSystem::FrameDelta;
    BannerScroll += dt * ScrollSpeed;
    if (BannerScroll > ScrollFadeStart) {
        BannerFade -= dt * FadeSpeed;
        FadeLevel = BannerFade;
        elDraw::ClampFadeLevel();
    }
    BigFont(ScrollStartX - int(BannerScroll), LineY, PlayerName, n);
    if (BannerFade > 0) return;
    BannerCounter = 0;
    // Scattered while the name is invisible, so the jump from line to random places does not show.
    for (int i = 0; i < n; ++i) {
        LetterX[i] = elSystem::Random() % BounceRight;
        LetterY[i] = elSystem::Random() % BounceBottom;
        LetterDX[i] = 1;
        LetterDY[i] = 1;
        if (elSystem::Random() % 2 == 1) LetterDX[i] = -1;
        if (elSystem::Random() % 2 == 1) LetterDY[i] = -1;
    }
    BannerPhase = 1;
}

void Bounce(int n) {
    const float dt = elSystem::FrameDelta;
    if (BannerFade < 10) BannerFade += dt * FadeSpeed;
    for (int i = 0; i < n; ++i) {
        DrawLetter(i, LetterX[i], LetterY[i]);
        // The step is cut to whole pixels each frame: at 0.02 seconds, 280 pixels per second gives
        // 5 pixels, not 5.6.
        LetterX[i] += int(dt * BounceSpeed * LetterDX[i]);
        LetterY[i] += int(dt * BounceSpeed * LetterDY[i]);
        if (LetterX[i] > BounceRight) LetterDX[i] = -1;
        if (LetterY[i] > BounceBottom) LetterDY[i] = -1;
        if (LetterX[i] < 1) LetterDX[i] = 1;
        if (LetterY[i] < 1) LetterDY[i] = 1;
    }
    BannerCounter += 1;
    BannerFps = FrameRate(dt, BannerFps);
    // About two seconds, since BannerFps frames make one.
    if (BannerCounter > 2 * BannerFps) {
        BannerCounter = 0;
        BannerPhase = 2;
    }
}

// (target - from) * counter / fps in 64 bits, truncating like the int form.
int Towards(int target, int from, int counter, int fps) {
    return int((std::int64_t(target) - from) * counter / fps);
}

void Converge(int n) {
    const int f = BannerFps;
    if (BannerFade > 0 && BannerCounter > f) BannerFade -= elSystem::FrameDelta * FadeSpeed;
    // Centres n cells of 60 pixels: 7 letters give (640 - 420) / 2 = 110.
    const int lineLeft = (LineWidth - Cell * n) / 2;
    for (int i = 0; i < n; ++i) {
        if (BannerCounter <= f) {
            // The start position stays untouched and the offset grows from 0: from 100 to 400 at
            // frame 5 of 10 it is 150. At counter f it is the full distance, and then holds while
            // the letters dim.
            LetterDX[i] = Towards(Cell * i + lineLeft, LetterX[i], BannerCounter, f);
            LetterDY[i] = Towards(LineY, LetterY[i], BannerCounter, f);
        }
        DrawLetter(i, LetterX[i] + LetterDX[i], LetterY[i] + LetterDY[i]);
    }
    BannerCounter += 1;
    if (BannerCounter > f + HoldFrames) BannerPhase = 3;
}

void Restart() {
    BannerCounter = 0;
    BannerScroll = 0;
    BannerFade = 10.0f;
    BannerPhase = 0;
}

}  // namespace

int FrameRate(float frameDelta, int previous) {
    // Written as a negation so that NaN is caught along with zero and negative times.
    if (!(frameDelta > 0)) return previous < 1 ? 1 : previous;
    const double rate = 1.0 / double(frameDelta);
    // Capped before the cast, because converting a double beyond int's range is undefined.
    if (rate >= 1000000) return 1000000;
    return rate < 1 ? 1 : int(rate);
}

void SetUpBanner() {
    LoadBannerPictures();
    StartBanner();
}

void LoadBannerPictures() {
    elDraw::LoadFadeTiles("BITMAP2");
    LetterObject = elDraw::LoadObject("BITMAP1", 2);
    DigitObject = elDraw::LoadObject("BITMAP3", 2);
}

void StartBanner() {
    ReadSaveFile();
    CutTrailingBlanks(PlayerName);
    InitSparkles();
    BannerCounter = 0;
    BannerFade = 10.0f;
    BannerPhase = 0;
    BannerScroll = 0.0f;
}

void StepBanner(int n) {
    switch (BannerPhase) {
    case 0: ScrollIn(n); break;
    case 1: Bounce(n); break;
    case 2: Converge(n); break;
    case 3: Restart(); break;
    default: break;
    }
}
