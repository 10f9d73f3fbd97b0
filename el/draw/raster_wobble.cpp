// The wobbling effects: lines shifted sideways by a cosine of the line number.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "el/draw/blit.h"
#include "el/draw/display.h"
#include "el/draw/raster.h"
#include "el/draw/soft_blit_kernels.h"
#include "el/system/clock.h"

namespace elDraw {

// Draws pictures as waves by putting them line by line, each line shifted sideways by a cosine.
// LineAngle turns a line number and the phase into degrees, WaveOffset turns those into pixels,
// and Put draws the line. After the last line the phase and any scroll move on by FrameDelta, so a
// call shows the state the previous one left. RasterState, defined here, also serves the raster
// effects outside the wave group, with separate fields for each effect.
RasterEffectState RasterState;

namespace {

double Cosine(std::int64_t degrees) { return std::cos(double(degrees) * std::numbers::pi * 2 / 360); }

// cos(a degrees) worked in double precision, the common angles from a table
// filled once with the same values.
double CosineDegrees(std::int64_t degrees) {
    // The table covers -2048..6143 degrees; 90 degrees sits at index 2138. Angles outside it are
    // computed directly with the same result, so the bounds affect speed alone.
    constexpr std::int64_t first = -2048, count = 8192;
    static const std::vector<double> table = [] {
        std::vector<double> t(count);
        for (std::int64_t i = 0; i < count; ++i) t[std::size_t(i)] = Cosine(first + i);
        return t;
    }();
    const std::int64_t i = degrees - first;
    return i >= 0 && i < count ? table[std::size_t(i)] : Cosine(degrees);
}

// trunc(amplitude * cos(angle degrees)).
int WaveOffset(int amplitude, std::int64_t angle) {
    return TruncToInt(double(amplitude) * CosineDegrees(angle));
}

// The angle of line n: n / period (n itself for period 0) plus the phase's whole degrees.
std::int64_t LineAngle(std::int64_t n, int period, float phase) {
    return (period != 0 ? n / period : n) + TruncToInt(phase);
}

void AdvancePhase(float& phase, float speed) {
    phase = phase + elSystem::FrameDelta * speed;
    // Taking off a full turn leaves the cosine unchanged and keeps a growing phase small. A phase
    // falling below zero is left as it is.
    if (phase >= 360.0f) phase -= 360.0f;
}

// A scroll less speed lines per second, kept within 0..lines.
void AdvanceScroll(float& scroll, float speed, int lines) {
    scroll = scroll - elSystem::FrameDelta * speed;
    if (scroll < 0.0f) scroll += float(lines);
    // Needed after the addition as well: a tiny negative scroll plus lines can round to exactly
    // lines, which would select a line past the end.
    if (scroll >= float(lines)) scroll -= float(lines);
}

}  // namespace

void PutWobble(int x, int y, int amplitude, int period, float speed, int object, int left,
               int top, int right, int bottom, int alternate) {
    RasterEffectState& s = RasterState;
    for (int i = top; i < bottom; ++i) {
        int o = WaveOffset(amplitude, LineAngle(i, period, s.WobblePhase));
        if (alternate) {
            o *= s.WobbleSign;
            // The sign outlives the call: three lines run +, -, + and the next call starts with -,
            // while an even count starts every call alike.
            s.WobbleSign = -s.WobbleSign;
        }
        Put(x + o, y + (i - top), object, left, i, right, i + 1);
    }
    AdvancePhase(s.WobblePhase, speed);
}

void PutWobbleScroll(int x, int y, int amplitude, int period, float phaseSpeed, float scrollSpeed,
                     int object, int left, int top, int right, int bottom) {
    RasterEffectState& s = RasterState;
    const int lines = bottom - top;
    for (int i = top; i < bottom; ++i) {
        const int o = WaveOffset(amplitude, LineAngle(i, period, s.WobbleScrollPhase));
        std::int64_t line = std::int64_t(i) + TruncToInt(s.WobbleScrollLines);
        if (line >= bottom) line -= lines;
        Put(x + o, y + i, object, left, int(line), right, int(line + 1));
    }
    AdvancePhase(s.WobbleScrollPhase, phaseSpeed);
    AdvanceScroll(s.WobbleScrollLines, scrollSpeed, lines);
}

void WaveTiles(int screenTop, int screenBottom, int amplitude, int period, float phaseSpeed,
               float scrollSpeed, int object, int left, int top, int right, int bottom) {
    RasterEffectState& s = RasterState;
    const int w = right - left, lines = bottom - top;
    // Tiles of no width or height would divide by zero: nothing is drawn.
    const int columns = w >= 1 && lines >= 1 ? Display.Width / w + 2 : 0;
    for (int k = 0; columns > 0 && k < screenBottom - screenTop; ++k) {
        std::int64_t line = k % lines + std::int64_t(TruncToInt(s.WaveTileScroll));
        if (line > lines - 1) line -= lines;
        const int o = WaveOffset(amplitude, LineAngle(k, period, s.WaveTilePhase));
        for (int n = 0; n < columns; ++n)
            Put(n * w + o - amplitude, screenTop + k, object, left, int(top + line), right,
                int(top + line + 1));
    }
    AdvancePhase(s.WaveTilePhase, phaseSpeed);
    AdvanceScroll(s.WaveTileScroll, scrollSpeed, lines);
}

}  // namespace elDraw
