// The banner's background: thirty white plus-shaped sparkles falling straight
// down the screen, each coming back at the top at a new column when it leaves.
#pragma once

struct Sparkle {
    float X;          // column in pixels; fixed while the sparkle falls
    float Y;          // row of the sparkle's top
    float FallSpeed;  // pixels per second downward
};

constexpr int SparkleCount = 30;
extern Sparkle SparkleField[SparkleCount];

// Fills the field: columns 100..639, rows 0..479, speeds 50..99.
void InitSparkles();
// Draws every sparkle at its place, then moves it; one that has left the
// screen (x < 10, x > 630 or y > 480) starts again just above the top at a
// column 10..639 with a speed 100..199.
void UpdateSparkles();
