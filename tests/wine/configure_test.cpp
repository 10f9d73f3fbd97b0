// MORIVEL.scr /c under Wine: the About box, dialog 107 of the resources, shows
// its line of text whole, and Return (its default button) ends the program.
#include <algorithm>

#include "tests/wine/wine_session.h"

namespace wine {
namespace {

// Dialog 107 in dialog units: the client area and the static text.
constexpr double DialogW = 187, DialogH = 93;
constexpr double TextLeft = 37, TextTop = 31, TextRight = 37 + 125, TextBottom = 31 + 10;
constexpr double ButtonTop = 73;

bool Coloured(std::uint32_t p) {
    return ((p >> 16) & 0xFF) != ((p >> 8) & 0xFF) || ((p >> 8) & 0xFF) != (p & 0xFF);
}
bool Dark(std::uint32_t p) { return (p >> 16) < 0x80 && ((p >> 8) & 0xFF) < 0x80 && (p & 0xFF) < 0x80; }

// Where the text stands in a shot of the box, against where the template puts
// its control.
struct TextPlace {
    int clientLeft = 0, clientTop = 0, clientRight = 0, clientBottom = 0;
    double controlLeft = 0, controlTop = 0, controlRight = 0, controlBottom = 0;
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;  // the dark pixels' box
    int pixels = 0;
    bool oneLine = true;  // the rows with dark pixels follow each other
};

TextPlace FindText(const Shot& s) {
    TextPlace t;
    const int w = s.width, h = s.height, middle = w / 2;
    const std::uint32_t face = s.At(middle, h - 4);  // below the button
    // The client area: the face colour's extent on the bottom row, and below
    // the (coloured) caption in the middle column.
    while (t.clientLeft < w && s.At(t.clientLeft, h - 4) != face) ++t.clientLeft;
    t.clientRight = w;
    while (t.clientRight > 0 && s.At(t.clientRight - 1, h - 4) != face) --t.clientRight;
    for (int y = 0; y < h / 2; ++y)
        if (Coloured(s.At(middle, y))) t.clientTop = y + 1;
    t.clientBottom = h;
    while (t.clientBottom > 0 && s.At(middle, t.clientBottom - 1) != face) --t.clientBottom;

    const double sx = (t.clientRight - t.clientLeft) / DialogW, sy = (t.clientBottom - t.clientTop) / DialogH;
    t.controlLeft = t.clientLeft + TextLeft * sx;
    t.controlRight = t.clientLeft + TextRight * sx;
    t.controlTop = t.clientTop + TextTop * sy;
    t.controlBottom = t.clientTop + TextBottom * sy;
    int lastRow = -1;
    for (int y = t.clientTop; y < t.clientTop + int(ButtonTop * sy) - 2; ++y) {
        bool any = false;
        for (int x = t.clientLeft; x < t.clientRight; ++x) {
            if (!Dark(s.At(x, y))) continue;
            any = true;
            ++t.pixels;
            t.left = std::min(t.left, x);
            t.right = std::max(t.right, x + 1);
        }
        if (!any) continue;
        if (lastRow >= 0 && y != lastRow + 1) t.oneLine = false;
        lastRow = y;
        t.top = std::min(t.top, y);
        t.bottom = y + 1;
    }
    return t;
}

TEST_F(WineTest, ConfigureShowsTheAboutBoxWithItsTextWholeAndReturnEndsIt) {
    Child program;
    ASSERT_TRUE(session.Run(program, "/c"));
    const XWindow box = session.x.WaitFor("ABOUT", 30000);
    ASSERT_NE(box, 0u) << "no window named ABOUT\n" << session.Log();
    // The program's own window stays minimised behind the box.
    Geometry main;
    XWindow window = session.x.Find("MORIVEL");
    EXPECT_TRUE(window && session.x.GeometryOf(window, main) && main.width < 640) << main.width;

    Shot shot;
    TextPlace text;
    Eventually(
        [&] {
            shot = session.CaptureWindow(box);
            if (shot.width < 100 || shot.height < 60) return false;
            text = FindText(shot);
            return text.pixels > 100;
        },
        10000);
    session.Keep(shot, "about");
    ASSERT_GT(text.pixels, 100) << "no text in the box";
    const double controlWidth = text.controlRight - text.controlLeft;
    EXPECT_TRUE(text.oneLine) << "the text is broken into lines";
    EXPECT_GE(text.left, text.controlLeft - 1);
    EXPECT_GE(text.top, text.controlTop - 1);
    EXPECT_LE(text.bottom, text.controlBottom + 1);
    // Clipped text reaches the control's edge; the whole line stops short of it.
    EXPECT_LE(text.right, text.controlRight - 2) << "the text runs into the control's edge";
    EXPECT_GE(text.right - text.left, 0.75 * controlWidth) << "the text is shorter than the line";

    ASSERT_TRUE(session.x.Xdotool({"key", "Return"}));
    EXPECT_EQ(program.Wait(10000), 0) << session.Log();
    ExpectCleanEnd({"ABOUT", "MORIVEL"});
}

}  // namespace
}  // namespace wine
