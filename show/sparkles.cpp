/*
 * Keeps a fixed set of falling sparkles in SparkleField and recycles each one instead of creating
 * new ones. UpdateSparkles draws from DigitObject, so the banner's pictures must be loaded before
 * it runs.
 */
#include "show/sparkles.h"

#include "el/draw/blit.h"
#include "el/fonts/big_font.h"
#include "el/system/clock.h"

Sparkle SparkleField[SparkleCount] = {};

namespace {

// The 3 x 3 plus in the digit picture.
constexpr int SparkleLeft = 0, SparkleTop = 60, SparkleRight = 3, SparkleBottom = 63;

void Restart(Sparkle& s) {
    s.X = float(elSystem::Random() % 630 + 10);
    s.Y = float(-elSystem::Random() % 50);
    s.FallSpeed = float(elSystem::Random() % 100 + 100);
}

}  // namespace

void InitSparkles() {
    for (Sparkle& s : SparkleField) {
        s.X = float(elSystem::Random() % 540 + 100);
        s.Y = float(elSystem::Random() % 480);
        s.FallSpeed = float(elSystem::Random() % 50 + 50);
    }
}

void UpdateSparkles() {
    for (Sparkle& s : SparkleField) {
        elDraw::Put(int(s.X), int(s.Y), DigitObject, SparkleLeft, SparkleTop, SparkleRight,
                    SparkleBottom);
        s.Y += elSystem::FrameDelta * s.FallSpeed;
        // A restarted sparkle first shows on the next frame, because drawing comes before moving.
        if (s.X < 10 || s.X > 630 || !(s.Y <= 480)) Restart(s);  // (a NaN row counts as gone)
    }
}
