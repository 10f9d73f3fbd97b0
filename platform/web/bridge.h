// The functions of the page's side (page/library.js) that the web backend
// calls. Those marked "waits" return only after the browser has run: the
// program's stack is set aside meanwhile (Asyncify).
#pragma once
#include <cstdint>

extern "C" {

double web_now_ms();
double web_epoch_seconds();
void web_sleep(int ms);  // waits

// Input: events of five 32-bit words (kind, then its values).
int web_take_events(std::int32_t* buffer, int max);
void web_wait_events(int ms);  // waits, until an event comes or ms have passed
struct WebGamepad {
    double x, y;  // -1 to 1
    std::uint32_t buttons;
};
int web_gamepad(int id, WebGamepad* out);

// Display.
void web_show_frame(const std::uint8_t* rgba, int width, int height, const std::int32_t* rects,
                    int count);  // waits, for the next display refresh
void web_set_title(const char* utf8);

// Sound.
int web_audio_open(int rate);
void web_audio_write(const std::int16_t* frames, int count);
double web_audio_played();
void web_audio_close();

// Files.
void web_store();

// Text.
void web_load_font(const char* family);  // waits, until the page has the font
// Ascent, descent and average width in pixels at the em size.
void web_font_metrics(const char* family, double em, int weight, int italic, double* out);
// The lines of a UTF-8 text (ended by its line feeds, and wrapped to wrap
// pixels when above 0): their count, and for each seven words in out: its
// first and end byte, its width, and its ink's left, top, right and bottom
// from the start of its baseline.
int web_text_lines(const char* family, double em, int weight, int italic, const char* utf8,
                   int length, int wrap, std::int32_t* out, int max);
// A plane of coverage, width x height, in which what follows is drawn turned
// by angle (radians, counter-clockwise) about (originX, originY).
void web_text_plane(int width, int height, int originX, int originY, double angle);
// A line of text with its baseline starting at (x, y), struck out when asked.
void web_text_line(const char* family, double em, int weight, int italic, int strike,
                   const char* utf8, int length, int x, int y);
void web_text_box(int x, int y, int width, int height);
// The plane's coverage (0..255) into out: the browser's text is always smooth.
void web_text_take(std::uint8_t* out);

// Canvases for the pictures of the system's windows; colours 0x00RRGGBB.
int web_picture_open();
void web_picture_close(int id);
void web_picture_resize(int id, int width, int height);
void web_picture_fill(int id, int x, int y, int width, int height, std::uint32_t rgb);
// A closed figure of count points (x, y pairs) filled, then outlined unless outline is -1.
void web_picture_polygon(int id, const double* points, int count, std::uint32_t fill,
                         std::int32_t outline);
void web_picture_circle(int id, double x, double y, double radius, std::uint32_t fill,
                        std::int32_t outline);
// count open lines, each as its number of points and then their x, y pairs, stroked as one.
void web_picture_lines(int id, const double* lines, int count, double width, std::uint32_t rgb);
// The size of a UTF-8 text (wrapped to wrap pixels when above 0) into out.
void web_picture_measure(const char* family, int pixels, int bold, const char* utf8, int length,
                         int wrap, std::int32_t* out);
// The text in the rectangle, wrapped to its width (a line a little too wide
// for a one-line box narrowed instead), aligned (0 left, 1 centre, 2 right).
void web_picture_text(int id, const char* family, int pixels, int bold, const char* utf8,
                      int length, int x, int y, int width, int height, int align, std::uint32_t rgb,
                      int centreVertically);
void web_picture_pixels(int id, std::uint32_t* out);

// The program's windows over the page.
void web_show_window(int id, const char* utf8Title, int x, int y, const std::uint32_t* pixels,
                     int width, int height, int modal);
void web_close_window(int id);

// Shift-JIS.
int web_sjis_to_utf8(const char* sjis, int length, char* out, int max);
int web_sjis_of(const char* utf8, int length, char* out);
}

namespace pf::web {

// The kinds of events (the first word), as page.js queues them.
enum EventKind : std::int32_t {
    KeyDown = 1,      // vk, flags (1 repeat, 2 Alt held, 4 Ctrl held, 8 Shift held)
    KeyUp = 2,        // vk, flags
    Mouse = 3,        // message (WM_MOUSEMOVE, WM_LBUTTONDOWN, ...), x, y on the screen
    WindowMouse = 4,  // window id, message, x, y in the window's picture
    Activate = 5,     // 1 or 0
    WindowClose = 6,  // window id: its caption's close box
};
constexpr int EventWords = 5;

}  // namespace pf::web
