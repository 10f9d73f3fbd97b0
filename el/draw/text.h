/// @file
/// Text through a device context of the back buffer: the text pass with its
/// font from the font record, the ready-made debug and faded texts, and the
/// frame-rate meter. While the font record is absent the text operations do
/// nothing (a pass already open can still be ended).
#pragma once
#include <cstdint>

#include "platform/gdi.h"

namespace elDraw {

/// The one text pass: the font made from the font record, the back buffer's
/// context, and the font that context had before.
struct TextPassState {
    HFONT Font = nullptr;            ///< the pass's font; null when no pass is open
    HDC Dc = nullptr;                ///< the back buffer's context during the pass
    HGDIOBJ PreviousFont = nullptr;  ///< the context's font before the pass
};
/// The text pass.
extern TextPassState TextPass;

/// Fills the font record (face 0 "標準明朝", 1 "標準ゴシック", others keep the
/// last name; weight 0 normal, 1 bold, others 0; angle in degrees), makes the
/// font and selects it into a context of the back buffer. A pass still open
/// is ended first. Between BeginText and EndText nothing else draws on the
/// back buffer.
void BeginText(int face, int height, int angle, int weight, int italic, int underline);
/// Text and background colours; transparent non-zero leaves the background alone.
void TextColor(COLORREF text, COLORREF background, int transparent);
/// The text drawn from (x, y), its top left, in the pass's font and colours.
void Text(int x, int y, const char* text);
/// Word-wrapped in the rectangle: align 0 left, 1 centred, 2 right; any other
/// value draws nothing.
void TextBox(int left, int top, int right, int bottom, const char* text, int align);
/// The height of the text wrapped to the rectangle's width; nothing is drawn.
int MeasureText(int left, int top, int right, int bottom, const char* text);
/// Ends the pass: the font is put back and deleted, the context given back.
/// The platform's status; nothing to do when no pass is open.
HRESULT EndText();

/// A whole pass: Gothic 12 high, white on navy, at (x, y).
HRESULT DebugText(int x, int y, const char* text);
/// printf-formatted into 255 characters at most, then drawn like DebugText.
void DebugPrint(int x, int y, const char* format, ...) __attribute__((format(printf, 3, 4)));
/// Gothic of the height in the grey of FadeLevel (trunc(FadeLevel x 25.5),
/// modulo 256) on black; FadeLevel is 10 afterwards (without the font record
/// nothing happens, FadeLevel included).
HRESULT FadeText(int x, int y, const char* text, int height);

/// The frame-rate meter, called once per frame: frames counted over periods of
/// 2000 ms, halved, shown at (0, 0) with the highest and lowest rates seen.
struct FpsMeterState {
    std::int32_t FrameCount = 0;  ///< calls since the period began, at most 999
    float Fps = 0;                ///< the rate of the last period, in frames per second
    float Maximum = 0;            ///< the highest rate seen
    float Minimum = 99.9f;        ///< lowest rate above 0
    DWORD NextUpdate = 0;         ///< when the period ends; the start tick at first
};
/// The meter.
extern FpsMeterState FpsMeter;
/// Counts this frame and draws the meter's line at (0, 0) like DebugText.
HRESULT ShowFps();

}  // namespace elDraw
